// Adding and removing output files of the scenario.
#include "windows/DeveloperWindow.h"

#include "retiming/OutputFileNames.h"
#include "storage/Keys.h"
#include "windows/MainUnit.h"

namespace tl {

void TForm1::AddDestSRTButtonClick(TObject*)
{
    const std::string name = OutputFileNameFor(DestSRTNameEdit->Text());
    if (ListBox1->IndexOf(name) >= 0)
        return;
    ListBox1->Add(name);
    Project->WriteList(keys::ScriptList, ListBox1->Items());
    RefillDestFileForms();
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
