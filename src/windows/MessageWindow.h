#pragma once
// The message window and the one way the system waits for the user.
#include <string>

#include "windows/controls/Buttons.h"
#include "windows/controls/Edits.h"
#include "windows/controls/Form.h"

#include "ui_MessageWindow.h"

namespace tl {

class TForm2 : public TForm, public Ui::TForm2 {
    Q_OBJECT
public:
    // Creating the window stores it in Form2 and shows it, centred on the screen.
    TForm2();

    void BitBtn1Click(TObject* Sender);
    void Form2Close(TObject* Sender, TCloseAction& CloseAction);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    bool closed_ = false;
};

// Registers the message window's form resource.
void InitForm2Resources();

// Shows a new message window and returns once a message window has been closed. Not modal:
// every other window keeps working meanwhile, and the event loop sleeps while nothing happens.
void ShowMessageWindow(const std::string& Caption, const std::string& Text);

} // namespace tl
