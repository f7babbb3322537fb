#pragma once
// SIGTERM, SIGINT and SIGHUP handed to the program instead of ending it at once, so that it can
// write what waits for the next write before it ends. They work with the handlers that
// RemoveWriteInFlightOnSignals (Files.h) installs: a signal that finds a write in flight still
// removes its temporary file and ends the process at once.

namespace tl {

// From now on an ending signal that finds no write in flight does not end the process: it is
// handed over through a pipe, whose reading end (non-blocking) this returns, for the program to
// end in order and then by that signal (EndBySignal). Once one has been handed over, later ones
// are dropped, during a write in flight too: the end the first asked for is under way, and it
// ends the process by the first. -1, with signals still ending the process at once, when no pipe
// can be made. Called by the thread that installed the handlers.
int HandEndingSignalsOver();

// The signal handed over and not taken yet, or 0; reads what waits in the pipe.
int TakeEndingSignal();

// Signals end the process at once again, as before HandEndingSignalsOver (the program has
// written what it had to). The signal handed over and not taken yet, or 0.
int EndingSignalsAtOnce();

// Ends the process by `sig` as its default action does, so that the parent sees it ended by
// that signal. Output still buffered is written first.
[[noreturn]] void EndBySignal(int sig);

} // namespace tl
