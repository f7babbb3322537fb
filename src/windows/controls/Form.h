#pragma once
// Windows: a form's caption is bytes, its events run through the event-loop guard, and closing
// it goes through its close handler and the close action. Once a form is being destroyed, no
// handler bound to it or to any of its components runs.
#include <QMainWindow>

#include <string>
#include <string_view>

#include "windows/controls/Display.h"
#include "windows/controls/Events.h"

namespace tl {

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

class TForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    std::string Caption() const { return caption_.BytesFor(windowTitle()); }
    void SetCaption(std::string_view caption);

    // The main window's close ends the event loop.
    void SetMainForm(bool main) { mainForm_ = main; }

    void Show();
    void Hide() { hide(); }
    // Runs the close handler (its errors go to the caller) and does what its action says.
    void Close();
    void SetFocus();
    TWindowState WindowState() const;

    TNotifyEvent OnCreate;
    TNotifyEvent OnActivate;
    TCloseEvent OnClose;
    TNotifyEvent OnChangeBounds;
    TNotifyEvent OnResize;
    TNotifyEvent OnHide;

protected:
    // Called by each window's constructor once its components are made and bound.
    void DoCreate();

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ShownBytes caption_;
    bool mainForm_ = false;
};

// Puts a window in the middle of the screen it is on.
void CentreOnScreen(QWidget* window);

} // namespace tl
