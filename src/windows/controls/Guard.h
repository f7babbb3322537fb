#pragma once
// The event-loop guard. Qt lets no exception pass through its event loop, so every handler that
// an event starts runs inside Guarded: an error no command caught is shown in the application's
// error box; OK goes on where the loop stands, Cancel ends the program at once (StopProgramAtOnce).
#include <exception>
#include <string>

namespace tl {

// Shows the error box for the exception and acts on the answer (Cancel does not return).
void HandleUncaughtError(std::exception_ptr error) noexcept;

template <class F>
void Guarded(F&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        HandleUncaughtError(std::current_exception());
    }
}

// The message of any exception as the error box shows it: the bytes of our own errors, the
// what() of others, with a final full stop added when it has none.
std::string UncaughtErrorText(std::exception_ptr error);

// Tests answer the error box through this hook instead of a real modal box.
namespace ErrorBox {
enum class Answer { Ok, Cancel };
// The next error box takes this answer at once and is not shown.
void SetNextAnswer(Answer answer);
// The text of the last error box (shown or answered by the hook) and how many there were.
const std::string& LastMessage();
int Count();
} // namespace ErrorBox

// Ends the program at once, as Cancel in the error box does: the program's finalisation, then
// exit status 0.
[[noreturn]] void StopProgramAtOnce();
// The finalisation that StopProgramAtOnce runs first; the program sets it at its start, and
// without one the process just ends.
using Finalisation = void (*)();
void SetFinalisation(Finalisation finalise);

} // namespace tl
