#include "windows/controls/Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "windows/controls/Guard.h"

namespace tl {

TForm::TForm(QWidget* parent) : QMainWindow(parent) {}

TForm::~TForm()
{
    // The window's own part is gone by now, and Qt takes the components down after this: the
    // focus leaving one of them still makes it report (a combo box a pick). Components call
    // their handlers from their signals (and from events such as a resize, which taking down
    // sends none of), so silencing every part here keeps them all quiet; Qt still emits
    // destroyed(). The form's own event overrides are out of reach once this body has run.
    blockSignals(true);
    for (QObject* part : findChildren<QObject*>())
        part->blockSignals(true);
}

void TForm::SetCaption(std::string_view caption)
{
    caption_.Set(caption);
    setWindowTitle(caption_.Shown());
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TForm::Show()
{
    show();
    raise();
}

void TForm::Close()
{
    TCloseAction action = mainForm_ ? TCloseAction::caFree : TCloseAction::caHide;
    if (OnClose)
        OnClose(this, action);
    switch (action) {
    case TCloseAction::caNone:
        return;
    case TCloseAction::caMinimize:
        showMinimized();
        return;
    case TCloseAction::caHide:
    case TCloseAction::caFree:
        hide();
        break;
    }
    // Not quit(): that first closes every other window and gives up when one of them refuses
    // (the progress window does), which would leave the program running without its window.
    if (mainForm_)
        EndEventLoop();
    else if (action == TCloseAction::caFree)
        deleteLater();
}

void TForm::SetFocus()
{
    raise();
    activateWindow();
}

TWindowState TForm::WindowState() const
{
    if (isMinimized())
        return TWindowState::wsMinimized;
    if (isMaximized())
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

bool TForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && OnActivate)
        Guarded([this] { OnActivate(this); });
    return QMainWindow::event(event);
}

void TForm::closeEvent(QCloseEvent* event)
{
    // The window manager's close button: the same road as Close, with Qt kept out of it.
    event->ignore();
    Guarded([this] { Close(); });
}

void TForm::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (OnChangeBounds)
        Guarded([this] { OnChangeBounds(this); });
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (OnChangeBounds)
        Guarded([this] { OnChangeBounds(this); });
    if (OnResize)
        Guarded([this] { OnResize(this); });
}

void TForm::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    if (OnHide)
        Guarded([this] { OnHide(this); });
}

void TForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        if (OnChangeBounds)
            Guarded([this] { OnChangeBounds(this); });
        if (OnResize)
            Guarded([this] { OnResize(this); });
    }
}

void CentreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer = window->frameGeometry().size();
    window->move(area.x() + (area.width() - outer.width()) / 2,
                 area.y() + (area.height() - outer.height()) / 2);
}

} // namespace tl
