// The segment commands: the value check, segments from typed values, marks and highlights.
#include "windows/DeveloperWindow.h"

namespace tl {

bool TForm1::ValuesValid() { return false; }
void TForm1::Button1Click(TObject*) {}
void TForm1::Button2Click(TObject*) {}
void TForm1::Button3Click(TObject*) {}
void TForm1::Button4Click(TObject*) {}
void TForm1::Button5Click(TObject*) {}
void TForm1::Button6Click(TObject*) {}
void TForm1::Button7Click(TObject*) {}
void TForm1::Button8Click(TObject*) {}

} // namespace tl
