// The developer window's creation and first activation: settings, geometry, registration, mode.
#include "windows/DeveloperWindow.h"

namespace tl {

void TForm1::Form1Create(TObject*) {}
void TForm1::Form1Activate(TObject*) {}

} // namespace tl
