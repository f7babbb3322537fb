#pragma once
// The developer window: the main window, in which the author edits scenarios. One class, its
// handlers in one source file per concern, each group below naming its file; the binding table
// is in DeveloperWindow.cpp.
#include <cstdint>
#include <string>

#include "windows/controls/Buttons.h"
#include "windows/controls/ComboBox.h"
#include "windows/controls/Containers.h"
#include "windows/controls/Dialogs.h"
#include "windows/controls/Edits.h"
#include "windows/controls/Form.h"
#include "windows/controls/Lists.h"
#include "windows/controls/Notebook.h"

#include "ui_DeveloperWindow.h"

namespace tl {

class TForm1 : public TForm, public Ui::TForm1 {
    Q_OBJECT
public:
    TForm1();

    TSaveDialog SaveNewProjectDialog;
    TOpenDialog OpenDialogProject;
    TOpenDialog OpenDialogRefSub;

    // Set at the end of the first activation, also when one of its steps failed.
    bool FActivated = false;

    // The window itself: its close and the help item; the form, dialogs, tab order and the
    // binding table (DeveloperWindow.cpp).
    void Form1Close(TObject* Sender, TCloseAction& CloseAction);
    void MenuItemHelpClick(TObject* Sender);

    // Start-up: creation and first activation (StartUp.cpp).
    void Form1Create(TObject* Sender);
    void Form1Activate(TObject* Sender);

    // Opening a scenario and filling the window from it; the scenario and build menu
    // commands, the page guard and the output-file selection (ScenarioOpening.cpp).
    void Prepare();
    void ProjectOpen(const std::string& FileName);
    void RefillProjectForms();
    void RefillRipForms();
    void RefillDestFileForms();
    void MenuItemNewProjectClick(TObject* Sender);
    void MenuItemProjectLoadClick(TObject* Sender);
    void MenuItemExecuteClick(TObject* Sender);
    void Notebook1PageChanged(TObject* Sender);
    void ListBox1SelectionChange(TObject* Sender, bool User);

    // The scenario settings: the SSA header and the clearing box (ScenarioSettings.cpp).
    void MemoSSAHeaderChange(TObject* Sender);
    void CheckBox3Change(TObject* Sender);

    // The output files: the name edit, adding and removing a name, and the delete button's
    // safety catch (OutputFiles.cpp).
    void DestSRTNameEditChange(TObject* Sender);
    void DestSRTNameEditKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void AddDestSRTButtonClick(TObject* Sender);
    void DeleteDestSRTButtonClick(TObject* Sender);
    void DeleteDestSRTSafetyClampChange(TObject* Sender);
    // The output whose segments the window shows: the selected row of the output list, or
    // empty when no row is selected. Typing changes the edit only, never what is shown.
    std::string ShownOutput() const;
    // Whether the edit names the shown output, byte for byte: the segment commands act only
    // then, so that a name typed over it is never taken for the output they change.
    bool EditNamesShownOutput() const;
    // What is stored per output (the active source, the reference, the selected segment, the
    // segment list) goes under the shown output's name, never under the edit's text; with no
    // output shown, nothing is stored. `write` gets the name.
    template <class Write>
    void StoreForShownOutput(Write&& write) const
    {
        if (const std::string name = ShownOutput(); !name.empty())
            write(name);
    }

    // Program settings and the window geometry in the configuration (ProgramSettings.cpp).
    void CheckBox1Change(TObject* Sender);
    void CheckBox2Change(TObject* Sender);
    void Form1ChangeBounds(TObject* Sender);

    // The source and reference phrase lists and the segment selection (PhraseLists.cpp).
    void ComboBox1Change(TObject* Sender);
    void CheckListBox1Click(TObject* Sender);
    void LoadReferenceEngSubClick(TObject* Sender);
    void LoadRefSub(const std::string& FileName);
    void ListBox2SelectionChange(TObject* Sender, bool User);
    void ListBox2Click(TObject* Sender);
    void RepaintSelectedSegs();
    void FlushSegs();

    // The segment commands and their value check (SegmentCommands.cpp).
    bool ValuesValid();
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void Button5Click(TObject* Sender);
    void Button6Click(TObject* Sender);
    void Button7Click(TObject* Sender);
    void Button8Click(TObject* Sender);

    // The resize rules (DeveloperWindowLayout.cpp): two group boxes side by side with a
    // 2-pixel gap and margin, reaching to 2 pixels above the page's bottom; a script list
    // filling its box, 3 pixels spare on the right and 2 at the bottom.
    void DestFilesPageResize(TObject* Sender);
    void SegsPageResize(TObject* Sender);
    void GroupBox3Resize(TObject* Sender);
    void GroupBox4Resize(TObject* Sender);

private:
    // The first activation's steps, from the icon to the mode (StartUp.cpp).
    void RunFirstActivation();
    // While the first activation runs: a nested activation must not start it again.
    bool FActivating = false;

    void SetUpDialogs();
    void SetUpTabOrder();
    void BindHandlers();
};

void SideBySide(QWidget* page, QWidget* left, QWidget* right);
void FillBox(QWidget* box, QWidget* list);

} // namespace tl
