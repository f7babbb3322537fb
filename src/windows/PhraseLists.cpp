// The source and reference phrase lists, the source chooser and the segment selection.
#include "windows/DeveloperWindow.h"

namespace tl {

void TForm1::ComboBox1Change(TObject*) {}
void TForm1::CheckListBox1Click(TObject*) {}
void TForm1::LoadReferenceEngSubClick(TObject*) {}
void TForm1::LoadRefSub(const std::string&) {}
void TForm1::ListBox2SelectionChange(TObject*, bool) {}
void TForm1::RepaintSelectedSegs() {}
void TForm1::FlushSegs() {}

} // namespace tl
