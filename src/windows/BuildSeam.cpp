#include "windows/BuildSeam.h"

#include <QCoreApplication>

#include "retiming/Build.h"
#include "windows/MainUnit.h"
#include "windows/MessageWindow.h"
#include "windows/ProgressWindow.h"

namespace tl {

// The active window may be gone while the build waits on a message; each request looks again.
void WindowsBuildUi::DisableActiveForm()
{
    if (ActiveForm)
        ActiveForm->setEnabled(false);
}

void WindowsBuildUi::EnableActiveForm()
{
    if (ActiveForm)
        ActiveForm->setEnabled(true);
}

void WindowsBuildUi::ShowActiveForm()
{
    if (ActiveForm)
        ActiveForm->Show();
}

void WindowsBuildUi::HideActiveForm()
{
    if (ActiveForm)
        ActiveForm->Hide();
}

void WindowsBuildUi::FocusActiveForm()
{
    if (ActiveForm)
        ActiveForm->SetFocus();
}

void WindowsBuildUi::SetProgress(int max, int position)
{
    if (Form3)
        Form3->Progress(max, position);
}

void WindowsBuildUi::ShowProgress()
{
    if (Form3)
        Form3->Show();
}

void WindowsBuildUi::HideProgress()
{
    if (Form3)
        Form3->Hide();
}

void WindowsBuildUi::ProcessMessages() { QCoreApplication::processEvents(); }

void WindowsBuildUi::ShowMessageWindow(const std::string& caption, const std::string& text)
{
    // Where the build shows it: a stop message waits while the build's window is hidden, and
    // after it the build only shows, enables and focuses that window again.
    tl::ShowMessageWindowNow(caption, text);
}

bool RunBuildScenario()
{
    WindowsBuildUi ui;
    if (!Project)
        return BuildScenario(nullptr, PureSrtOutput, ui);
    // The build lets events run after each segment, and a command run then may close or replace
    // the open store: the build reads its own copy, the scenario as it stood when it began.
    TTeXtruct scenario = *Project;
    return BuildScenario(&scenario, PureSrtOutput, ui);
}

} // namespace tl
