/*
 * Shows a message window and waits for the user to close it. Creating the window stores it in
 * Form2, shows it centred, and leaves it not owned by any other window. Closing it clears Form2
 * and marks it closed, and the hide that follows deletes it. ShowMessageWindowNow creates one and
 * runs events until Form2 is null, while ShowMessageWindow defers that through AfterCommand.
 */
#include "windows/MessageWindow.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHideEvent>

#include "windows/MainUnit.h"
#include "windows/controls/Bind.h"
#include "windows/controls/Commands.h"
#include "windows/controls/FormResources.h"
#include "windows/controls/Layout.h"
#include "windows/pictures/Pictures.h"

namespace tl {

TForm2::TForm2()
{
    RequireFormResource("TForm2");
    setupUi(this);
    setWindowFlags(Qt::Dialog);
    // The window keeps a fixed size.
    setFixedSize(505, 118);
    AdoptForm(this);
    // The text area takes the button face colour, so it looks like part of the window rather than
    // an edit box.
    QPalette face = Memo1->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    Memo1->setPalette(face);
    BitBtn1->SetGlyph(LoadPicture("ErrorSign"));
    SetTabOrder({Memo1, BitBtn1});

    TL_BIND(this, OnClose, Form2Close);
    TL_BIND(BitBtn1, OnClick, BitBtn1Click);

    // Set before Show, so the wait loop already sees an open window when it first checks Form2.
    Form2 = this;
    DoCreate();
    CentreOnScreen(this);
    Show();
    // The first centring uses the size without the frame, and the second corrects it once the
    // frame is known.
    CentreOnScreen(this); // again, now that the frame is known

}

void TForm2::BitBtn1Click(TObject*) { Close(); }

void TForm2::Form2Close(TObject*, TCloseAction&)
{
    Form2 = nullptr;
    closed_ = true;
}

void TForm2::hideEvent(QHideEvent* event)
{
    // A spontaneous hide comes from the window system, for example on minimising, and never
    // deletes the window. Only a hide that comes after the close does.
    TForm::hideEvent(event);
    // Hidden means closed: nothing uses a closed message window again.
    if (!event->spontaneous() && closed_)
        deleteLater();
}

void InitForm2Resources() { RegisterFormResource("TForm2", kFormDataType); }

void ShowMessageWindow(const std::string& Caption, const std::string& Text)
{
    // Caption and text are captured by copy because the call runs after the current command has
    // returned.
    AfterCommand([Caption, Text] { ShowMessageWindowNow(Caption, Text); });
}

void ShowMessageWindowNow(const std::string& Caption, const std::string& Text)
{
    // Nothing owns the new window; it frees itself through deleteLater once it has closed and
    // hidden.
    auto* window = new TForm2();
    window->SetCaption(Caption);
    window->Memo1->SetText(Text);
    // Blocks until events come, then looks again: a closed message window clears Form2.
    while (Form2 != nullptr)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace tl
