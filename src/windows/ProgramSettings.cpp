// The program settings kept in the configuration: the two check boxes and the window geometry.
#include "windows/DeveloperWindow.h"

namespace tl {

void TForm1::CheckBox1Change(TObject*) {}
void TForm1::CheckBox2Change(TObject*) {}
void TForm1::Form1ChangeBounds(TObject*) {}

} // namespace tl
