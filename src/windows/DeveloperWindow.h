#pragma once
// The developer window: the main window, in which the author edits scenarios.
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

    // Set at the end of the first activation.
    bool FActivated = false;

    void Form1Close(TObject* Sender, TCloseAction& CloseAction);

    // Two group boxes side by side with a 2-pixel gap and margin, reaching to 2 pixels above
    // the page's bottom.
    void DestFilesPageResize(TObject* Sender);
    void SegsPageResize(TObject* Sender);
    // The script list fills its box, 3 pixels spare on the right and 2 at the bottom.
    void GroupBox3Resize(TObject* Sender);
    void GroupBox4Resize(TObject* Sender);
    void ListBox2Click(TObject* Sender);
    void MenuItemHelpClick(TObject* Sender);

private:
    void SetUpDialogs();
    void SetUpTabOrder();
    void BindHandlers();
};

void SideBySide(QWidget* page, QWidget* left, QWidget* right);
void FillBox(QWidget* box, QWidget* list);

} // namespace tl
