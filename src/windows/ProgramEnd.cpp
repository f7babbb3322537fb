#include "windows/ProgramEnd.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "platform/EndingSignals.h"
#include "platform/Exceptions.h"
#include "storage/Config.h"
#include "storage/TeXtruct.h"
#include "windows/MainUnit.h"
#include "windows/controls/Guard.h"

namespace tl {

namespace {

int exitStatus = 0;

void ReportEndError(const std::exception& e)
{
    const Exception* own = dynamic_cast<const Exception*>(&e);
    std::cerr << "Tamberline: " << (own ? own->Message() : std::string(e.what())) << std::endl;
}

// Frees the store as the end does; the text to show when its file could not be written, else "".
std::string FreeAtEnd(std::unique_ptr<TTeXtruct>& store)
{
    try {
        FreeStore(store);
        return {};
    } catch (const std::exception& e) {
        // The old file is still whole; what only the memory held is lost, so the user is told.
        ReportEndError(e);
        store.reset();
        return UncaughtErrorText(std::current_exception());
    }
}

// The one end: the finalisation once, and the status it gave.
int FinishProgram()
{
    if (ProgramFinishing())
        return exitStatus;
    MarkProgramFinishing();
    exitStatus = MainUnitDone();
    return exitStatus;
}

// Qt's exit(1) on a lost X connection, or any other exit() that did not come through the end.
// Nobody is there to answer a box, and the display that would show one is gone.
void EndAtExit()
{
    if (ProgramFinishing())
        return;
    AnswerNoMoreBoxes();
    FinishProgram();
}

} // namespace

void PrepareProgramEnd()
{
    SetEndAtOnceHook(EndProgramAtOnce);
    static bool atExitSet = false;
    if (!atExitSet)
        atExitSet = std::atexit(EndAtExit) == 0;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    const int pipe = HandEndingSignalsOver();
    if (pipe < 0)
        return;
    auto* notifier = new QSocketNotifier(pipe, QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        if (const int sig = TakeEndingSignal())
            EndProgramBySignal(sig);
    });
}

int MainUnitDone()
{
    // Only changed stores are written: a scenario that was just built is left as it is on disk.
    const std::string scenarioFailure = FreeAtEnd(Project);
    std::string shown = scenarioFailure;
    const std::string configFailure = FreeAtEnd(Cfg);
    if (!configFailure.empty() && !ConfigFailureShown) {
        ConfigFailureShown = true;
        shown += (shown.empty() ? "" : "\n") + configFailure;
    }
    // Both stores are written: a signal from now on ends the program at once, and one that came
    // while they were written ends it now, before a box that nobody may be there to answer.
    if (const int sig = EndingSignalsAtOnce())
        EndBySignal(sig);
    // OK alone: the end is already running, and nothing in it may start it again.
    if (!shown.empty())
        ShowFinalError(shown);
    // A configuration that cannot be written does not stop the program, nor fail its end.
    return scenarioFailure.empty() ? 0 : 1;
}

int EndAfterLoop()
{
    const int status = FinishProgram();
    DestroyTopLevelWindows();
    return status;
}

void EndProgramAtOnce()
{
    const int status = FinishProgram();
    std::fflush(nullptr);
    std::_Exit(status);
}

void EndProgramBySignal(int sig)
{
    AnswerNoMoreBoxes();
    FinishProgram();
    EndBySignal(sig);
}

int EndFailedStart(const std::exception& e, const char* why, const char* whyShown)
{
    ReportEndError(e);
    std::string shown = UncaughtErrorText(std::current_exception());
    if (why)
        std::cerr << "Tamberline: " << why << std::endl;
    if (whyShown)
        shown += std::string("\n") + whyShown;
    ShowFinalError(shown);
    FinishProgram();
    DestroyTopLevelWindows();
    return 1;
}

} // namespace tl
