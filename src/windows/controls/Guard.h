#pragma once
// The event-loop guard. Qt lets no exception pass through its event loop, so every handler that
// an event starts runs inside Guarded: an error no command caught is shown in the application's
// error box; OK goes on where the loop stands, Cancel asks the program to end at once (through the
// hook that the program entry sets: this layer knows nothing above it).
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "windows/controls/Commands.h"

namespace tl {

// Whether the program's end has begun: from then on no handler runs. The end marks it as it
// starts (windows/ProgramEnd.h), and it stays marked.
bool ProgramFinishing();
void MarkProgramFinishing();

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

// What Cancel in the error box asks for: the program's end at once, which does not return. The
// program entry sets it; until then Cancel ends the process at once with status 0.
using EndAtOnceHook = void (*)();
void SetEndAtOnceHook(EndAtOnceHook hook);
// From now on every error box is answered with OK unseen: the program ends where nobody may be
// there to answer one (an ending signal, a lost display), and standard error has the failures.
void AnswerNoMoreBoxes();

// Asks the event loop to end once the running handler returns. Until it has ended, Qt shows no
// modal box (each returns at once, unseen): a failure met meanwhile is for the end to show.
void EndEventLoop();
bool EventLoopEnding();

} // namespace tl
