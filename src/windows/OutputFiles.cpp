// Adding and removing output files of the scenario.
#include "windows/DeveloperWindow.h"

#include "retiming/OutputFileNames.h"
#include "storage/Keys.h"
#include "windows/MainUnit.h"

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
    ListBox1->Delete(row);
    Project->WriteList(keys::ScriptList, ListBox1->Items());
    DestSRTNameEdit->SetText("");
    RefillDestFileForms();
}

} // namespace tl
