// The output files of the scenario: the name edit with its check and Enter, adding and
// removing a name, and the delete button's safety catch.
#include "windows/DeveloperWindow.h"

#include "retiming/OutputFileNames.h"
#include "storage/Keys.h"
#include "windows/MainUnit.h"
#include "windows/controls/Keys.h"

namespace tl {

void TForm1::AddDestSRTButtonClick(TObject*)
{
    const std::string name = OutputFileNameFor(DestSRTNameEdit->Text());
    int row = ListBox1->IndexOf(name);
    if (row < 0) {
        ListBox1->Add(name);
        Project->WriteList(keys::ScriptList, ListBox1->Items());
        row = ListBox1->Count() - 1;
    }
    // The name's row becomes the current output file, as a click on it makes it: the edit
    // shows the name as listed, so the segments made next are stored under the name that
    // the build reads, not under the text as typed.
    ListBox1->SetItemIndex(row);
}

void TForm1::DeleteDestSRTButtonClick(TObject*)
{
    // Every press disarms the catch, whether a row goes or not.
    DeleteDestSRTButton->setEnabled(false);
    DeleteDestSRTSafetyClamp->SetChecked(false);
    const int row = ListBox1->IndexOf(DestSRTNameEdit->Text());
    if (row < 0)
        return;
    // The deleted name leaves no current output file, so no row stays shown selected; cleared
    // first, so the delete does not make a neighbour current (loading its scripts) on the way.
    ListBox1->SetItemIndex(-1);
    ListBox1->Delete(row);
    Project->WriteList(keys::ScriptList, ListBox1->Items());
    DestSRTNameEdit->SetText("");
    RefillDestFileForms();
}

void TForm1::DeleteDestSRTSafetyClampChange(TObject*)
{
    DeleteDestSRTButton->setEnabled(DeleteDestSRTSafetyClamp->Checked());
}

std::string TForm1::ShownOutput() const
{
    const int row = ListBox1->ItemIndex();
    return row < 0 ? std::string() : ListBox1->Item(row);
}

bool TForm1::EditNamesShownOutput() const
{
    return ListBox1->ItemIndex() >= 0 && ShownOutput() == DestSRTNameEdit->Text();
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
