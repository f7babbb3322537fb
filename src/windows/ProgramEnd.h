#pragma once
// The program's end, and every way to it. Whatever ends the program runs the one end: the
// finalisation (MainUnitDone: both stores written, then one box for what could not be), after
// which the process ends with the status it gives, or by the signal that asked for the end. The
// end runs once; from its start no handler runs (ProgramFinishing, controls/Guard.h).
//
// The ways out, and where each is taken:
// - the main window is closed, or a command asks the event loop to end (an old-format scenario):
//   the loop returns and the program entry calls EndAfterLoop;
// - the user window is closed (by the user, by a successful build, or minimised), and Cancel in
//   the error box (through the controls layer's hook): EndProgramAtOnce;
// - SIGTERM, SIGHUP or SIGINT (a logout, kill, a closed terminal, Ctrl+C) once the hand-over
//   exists: the event loop, or any loop nested in it, takes it at its next turn, so that a file
//   being written is written whole and a build stops at its next step: EndProgramBySignal. No box
//   is shown; the failures stay on standard error. One that comes while the end itself writes
//   the stores waits for those writes, then ends the process (MainUnitDone). Later ones are
//   dropped while the end runs. What the signal handler itself does: platform/EndingSignals.h;
// - a start that cannot go on (no configuration, a window that cannot be made): EndFailedStart;
// - the connection to the X server lost: Qt ends the process with exit(1), and the at-exit
//   hook that PrepareProgramEnd sets runs the end as a signal's end does; the status stays 1;
// - the end asked for again while it runs (a click during its box): given the same status, it
//   does not run again.
// A signal before the hand-over exists (before the application object, no store open) ends the
// process at once, as it would any program.
#include <exception>

namespace tl {

// Makes every way out above lead to the end: the controls layer's Cancel, the hand-over of the
// ending signals to the event loop, and the at-exit hook. Needs the application object.
void PrepareProgramEnd();

// Frees Project, then Cfg; each free writes its file when that store changed since it was read
// or last written, and leaves the file alone otherwise. A store that cannot be written is
// reported on standard error and the other one is still written. An ending signal that came
// meanwhile then ends the process by it; else one box shows what was not written (a
// configuration only when no failure of it was shown before). The exit status: 1 when the
// scenario could not be written, else 0. Safe to call twice.
int MainUnitDone();

// The event loop has returned: the end, the windows destroyed, and the status to end with.
int EndAfterLoop();
// The end, then the process ends with its status.
[[noreturn]] void EndProgramAtOnce();
// The end without a box, then the process ends by `sig`.
[[noreturn]] void EndProgramBySignal(int sig);
// A start that cannot go on: standard error and a box say why (`why` adds a line to the one,
// `whyShown` to the other), then the end runs and the windows are destroyed. Called inside the
// handler of `e`. The exit status: 1.
int EndFailedStart(const std::exception& e, const char* why = nullptr, const char* whyShown = nullptr);

} // namespace tl
