#pragma once
// The event-loop guard. Qt lets no exception pass through its event loop, so every handler that
// an event starts runs inside Guarded: an error no command caught is shown in the application's
// error box; OK goes on where the loop stands, Cancel ends the program at once (StopProgramAtOnce).
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "windows/controls/Commands.h"

namespace tl {

// Whether the program's end has begun (FinishProgram): from then on no handler runs.
bool ProgramFinishing();

// Shows the error box for the exception and acts on the answer (Cancel does not return).
void HandleUncaughtError(std::exception_ptr error) noexcept;

// Runs the handler as one command (RunCommand): what it held, its messages, comes after it.
template <class F>
void Guarded(F&& handler) noexcept
{
    // The end's own box lets events through; nothing may reach the released stores, nor start
    // the end again.
    if (ProgramFinishing())
        return;
    try {
        RunCommand(handler);
    } catch (...) {
        HandleUncaughtError(std::current_exception());
    }
}

// The message of any exception as the error box shows it: the bytes of our own errors, the
// what() of others, with a final full stop added when it has none.
std::string UncaughtErrorText(std::exception_ptr error);

// The error box with OK alone, for a failure that the program ends after (a start that cannot go
// on, an end that could not write a file): returns once the user has read it.
void ShowFinalError(const std::string& text) noexcept;

// Tests answer both error boxes through this hook instead of a real modal box.
namespace ErrorBox {
enum class Answer { Ok, Cancel };
// The next error box takes this answer at once and is not shown.
void SetNextAnswer(Answer answer);
// From now on every error box without a next answer takes this one (none: shown again), and
// every box the hook answers hands its text to `seen`: for a program run in a child process,
// whose boxes come also where it ends at once.
void AnswerEvery(std::optional<Answer> answer, std::function<void(const std::string&)> seen = {});
// The text of the last error box (shown or answered by the hook) and how many there were.
const std::string& LastMessage();
int Count();
} // namespace ErrorBox

// Ends the program at once, as Cancel in the error box does: FinishProgram, then the process
// ends with its exit status.
[[noreturn]] void StopProgramAtOnce();
// Ends the program as StopProgramAtOnce does, for a SIGTERM, SIGINT or SIGHUP: nobody may be
// there to answer a box, so none is shown from now on (the end's failures stay on standard
// error), and the process then ends by `sig`.
[[noreturn]] void StopProgramBySignal(int sig);
// From now on SIGTERM, SIGINT and SIGHUP, outside a write in flight, come to the event loop and
// to every loop nested in it (a message window's wait, a box, the build's pending events), which
// ends the program there with StopProgramBySignal. Before this, and where it cannot be set up,
// they end the program at once. Needs the application object.
void EndProgramOnSignals();
// The program's finalisation, which gives the exit status; the program sets it at its start.
using Finalisation = int (*)();
void SetFinalisation(Finalisation finalise);
// Runs the finalisation once and gives its exit status (0 without one); later calls give the
// same status without running it again. No handler runs from its start on.
int FinishProgram();

// Asks the event loop to end once the running handler returns. Until it has ended, Qt shows no
// modal box (each returns at once, unseen): a failure met meanwhile is for the end to show.
void EndEventLoop();
bool EventLoopEnding();

} // namespace tl
