// The scenario settings, the output-file name edit and the delete button's safety catch.
#include "windows/DeveloperWindow.h"

namespace tl {

void TForm1::MemoSSAHeaderChange(TObject*) {}
void TForm1::CheckBox3Change(TObject*) {}
void TForm1::DeleteDestSRTSafetyClampChange(TObject*) {}
void TForm1::DestSRTNameEditChange(TObject*) {}
void TForm1::DestSRTNameEditKeyDown(TObject*, uint16_t&, TShiftState) {}

} // namespace tl
