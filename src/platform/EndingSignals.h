#pragma once
// SIGTERM, SIGINT and SIGHUP: what a logout, `kill`, a closed terminal and Ctrl+C send. Once the
// program has them handed over, the first one neither ends the process nor cuts anything it
// does: the handler only hands it on through a pipe, and the program ends in order and then by
// that signal (EndBySignal). A file being written is therefore always written whole. Later ones
// are dropped: the end the first asked for is under way, and it ends the process by the first.
// Before the hand-over and after EndingSignalsAtOnce they have the actions the program was
// started with, so they end it at once, as any program; the program writes nothing then.

namespace tl {

// Installs the handlers and gives the pipe's reading end (non-blocking), which becomes readable
// once a signal has been handed over. A signal the program was started to ignore (nohup, a
// background job) stays ignored. -1, with the signals' actions left alone, when no pipe can be
// made. Called once.
int HandEndingSignalsOver();

// The signal handed over and not taken yet, or 0; reads what waits in the pipe.
int TakeEndingSignal();

// Puts back the actions the signals had before HandEndingSignalsOver, so that they end the
// process at once again (the program has written what it had to). The signal handed over and
// not taken yet, or 0.
int EndingSignalsAtOnce();

// Ends the process by `sig` as its default action does, so that the parent sees it ended by
// that signal. Output still buffered is written first.
[[noreturn]] void EndBySignal(int sig);

} // namespace tl
