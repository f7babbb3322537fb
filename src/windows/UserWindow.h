#pragma once
// The user window: pick the folder and the scenario, press "Собрать". Leaving it for developer
// mode is for good.
#include <string>

#include "windows/controls/Buttons.h"
#include "windows/controls/ComboBox.h"
#include "windows/controls/Containers.h"
#include "windows/controls/Dialogs.h"
#include "windows/controls/Form.h"

#include "ui_UserWindow.h"

namespace tl {

class TForm4 : public TForm, public Ui::TForm4 {
    Q_OBJECT
public:
    // Lists the scenarios of ParamDir, then shows itself in the middle of the screen and asks
    // to become the active window.
    TForm4();

    TSelectDirectoryDialog SelectDirectoryDialog1;

    // The first activation has been handled.
    bool FActivated = false;
    // Being left, or left, for developer mode: closing the window then does not end the program.
    bool FToDeveloperMode = false;

    void RefillScenarioList();

    void Form4Create(TObject* Sender);
    void Form4Activate(TObject* Sender);
    void Form4Close(TObject* Sender, TCloseAction& CloseAction);
    void Form4Hide(TObject* Sender);
    void Form4Resize(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void CheckBoxPureSrtOutputChange(TObject* Sender);

private:
    void BindHandlers();
    // The chosen entry's own file, kept with the entry as it was listed: its extension in its
    // own letter case too (".TLX" from a Windows archive).
    std::string ChosenScenarioFile() const;
};

// Registers the user window's form resource.
void InitForm4Resources();

} // namespace tl
