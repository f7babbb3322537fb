// The developer window's creation and first activation: settings, geometry, registration, mode.
#include <QApplication>
#include <QCoreApplication>

#include <exception>

#include "files/FileTypeRegistration.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "storage/Keys.h"
#include "windows/DeveloperWindow.h"
#include "windows/MainUnit.h"
#include "windows/UserWindow.h"
#include "windows/controls/Guard.h"

namespace tl {

void TForm1::Form1Create(TObject*)
{
    ActiveForm = this;
    ParamDir = FolderPartOf(ParamStr(1));
    // Each box runs its change handler, and so rewrites the configuration, only when the
    // stored value changes its state from the form's.
    CheckBox1->SetChecked(Cfg->ReadInt(keys::DeveloperModeByDefault) == 1);
    CheckBox2->SetChecked(Cfg->ReadInt(keys::KillSrtTags) > 0);
}

void TForm1::Form1Activate(TObject*)
{
    // The start-up runs once, whatever step of it fails: an activation while it runs (after
    // an error box, or while the user window starts) or after it finds it done.
    if (FActivated || FActivating)
        return;
    FActivating = true;
    std::exception_ptr failure;
    try {
        RunFirstActivation();
    } catch (...) {
        failure = std::current_exception();
    }
    FActivating = false;
    FActivated = true;
    // Shown once, after the start is marked done, so that the box's own activations find it so.
    if (failure)
        HandleUncaughtError(failure);
}

void TForm1::RunFirstActivation()
{
    setWindowIcon(QApplication::windowIcon());

    // The positions count only when a height is stored. Nothing is stored back: FActivated is
    // still false.
    const int32_t storedWidth = Cfg->ReadInt(keys::FormWidth);
    const int32_t storedHeight = Cfg->ReadInt(keys::FormHeight);
    if (storedWidth > 0)
        resize(storedWidth, height());
    if (storedHeight > 0) {
        resize(width(), storedHeight);
        move(x(), Cfg->ReadInt(keys::FormTop));
        move(Cfg->ReadInt(keys::FormLeft), y());
    }
    if (Cfg->ReadInt(keys::FormMaximized) > 0)
        setWindowState(windowState() | Qt::WindowMaximized);

    std::string notice;
    try {
        if (!RegisterProjectFileType())
            notice = "Расширение .TLX было внесено в реестр, и зарегистрировано на " + RunningProgramFile();
    } catch (...) {
        // Shown at once: a working folder the user may not write must not keep the program
        // from reaching a mode.
        HandleUncaughtError(std::current_exception());
    }

    if (Cfg->ReadInt(keys::DeveloperModeByDefault) == 0) {
        if (ParamStr(1).empty())
            ParamDir = Cfg->ReadStr(keys::LastSrtDir);
        Form4 = new TForm4();
        if (!notice.empty())
            Form4->Label1->SetCaption(notice);
        ActiveForm = Form4;
        QCoreApplication::processEvents();
    } else {
        Prepare();
    }
}

} // namespace tl
