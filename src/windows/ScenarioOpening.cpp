// Opening a scenario in the developer window and filling the window from it.
#include "windows/DeveloperWindow.h"

namespace tl {

void TForm1::Prepare() {}
void TForm1::ProjectOpen(const std::string&) {}
void TForm1::RefillProjectForms() {}
void TForm1::RefillRipForms() {}
void TForm1::RefillDestFileForms() {}
void TForm1::MenuItemNewProjectClick(TObject*) {}
void TForm1::MenuItemProjectLoadClick(TObject*) {}
void TForm1::MenuItemExecuteClick(TObject*) {}
void TForm1::Notebook1PageChanged(TObject*) {}
void TForm1::ListBox1SelectionChange(TObject*, bool) {}

} // namespace tl
