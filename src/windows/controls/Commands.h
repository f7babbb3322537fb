#pragma once
// Commands. Every handler that an event starts is one command (Guarded runs it through
// RunCommand). What a command asks to happen after it, a message window's wait above all, is
// held until the command has returned: the command has then made its changes and filled the
// windows, so whatever the user does during the wait acts on what is shown, and no command goes
// on across a wait with what it read before it.
#include <functional>

namespace tl {

// Runs `step` once the running command has returned, after the steps it held before; with no
// command running (or from a held step), at once.
void AfterCommand(std::function<void()> step);

// Runs `command` as one command, then the steps it held, in their order. A failure of the
// command, or else the first of a step, is thrown once every step has run.
void RunCommand(const std::function<void()>& command);

} // namespace tl
