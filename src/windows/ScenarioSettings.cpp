// The scenario settings, the output-file name edit and the delete button's safety catch.
#include "windows/DeveloperWindow.h"

#include "retiming/OutputFileNames.h"
#include "storage/Keys.h"
#include "windows/MainUnit.h"
#include "windows/controls/Keys.h"

namespace tl {

void TForm1::MemoSSAHeaderChange(TObject*)
{
    Project->WriteLines(keys::SsaHeader, MemoSSAHeader->Lines());
}

void TForm1::CheckBox3Change(TObject*)
{
    Project->WriteInt(keys::ClearSelections, CheckBox3->Checked() ? 1 : 0);
}

void TForm1::DeleteDestSRTSafetyClampChange(TObject*)
{
    DeleteDestSRTButton->setEnabled(DeleteDestSRTSafetyClamp->Checked());
}

void TForm1::DestSRTNameEditChange(TObject*)
{
    const std::string name = DestSRTNameEdit->Text();
    AddDestSRTButton->setEnabled(IsValidOutputFileName(name));
    Project->WriteStr(keys::CurrentDestFile, name);
}

void TForm1::DestSRTNameEditKeyDown(TObject*, uint16_t& Key, TShiftState)
{
    if (Key == VK_RETURN && IsValidOutputFileName(DestSRTNameEdit->Text()))
        AddDestSRTButtonClick(nullptr);
}

} // namespace tl
