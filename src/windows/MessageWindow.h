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

// Shows a new message window and waits until a message window has been closed. Not modal:
// every other window keeps working meanwhile, and the event loop sleeps while nothing happens.
// Asked for while a command runs, the window and its wait come once that command has returned
// (AfterCommand), so the wait is the last thing a command does; outside a command, at once.
void ShowMessageWindow(const std::string& Caption, const std::string& Text);
// The same in the middle of the running command: for the build alone, which hides its window
// while its message waits and shows it again only afterwards.
void ShowMessageWindowNow(const std::string& Caption, const std::string& Text);

} // namespace tl
