// The scenario settings: the SSA header and the "Сбрасывать метки" box.
#include "windows/DeveloperWindow.h"

#include "storage/Keys.h"
#include "windows/MainUnit.h"

namespace tl {

void TForm1::MemoSSAHeaderChange(TObject*)
{
    Project->WriteLines(keys::SsaHeader, MemoSSAHeader->Lines());
}

void TForm1::CheckBox3Change(TObject*)
{
    Project->WriteInt(keys::ClearSelections, CheckBox3->Checked() ? 1 : 0);
}

} // namespace tl
