#pragma once
// The one application object of the test process, set up as the program sets up its own, and
// the helpers the window tests share.
#include <QApplication>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace tl::test {

QApplication& App();

// Lets posted events run (a few rounds, as a user's pause would).
void Pump();

// The visible top-level windows of a class.
template <class W>
int VisibleWindowsOf()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<W*>(w))
            ++n;
    return n;
}

// Runs `step` on the newest message window as soon as one is open (from inside its wait).
void WhenMessageShows(std::function<void()> step);

// The first `n` components of the focus chain from `first` that take focus by Tab; a
// control's own inner widgets are skipped.
std::vector<QWidget*> FocusChain(QWidget* first, int n);

// One window test's own world: a scratch folder that holds the configuration (Cfg opened on
// "Tamberline.cfg" in it, as start-up does beside the program), no scenario open, no script
// shown and every other global as at start-up. At the end the stores are dropped unwritten,
// the globals cleared and the folder removed. The test process itself always has a Cfg open
// on a scratch folder, so a window made outside such a world still finds one.
class ScratchWorld {
public:
    ScratchWorld();
    ~ScratchWorld();
    ScratchWorld(const ScratchWorld&) = delete;
    ScratchWorld& operator=(const ScratchWorld&) = delete;

    const TempDir& Folder() const { return dir_; }
    // The folder with its final "/".
    std::string Dir() const { return dir_.Dir(); }
    std::string operator/(const std::string& name) const { return dir_ / name; }
    std::string ConfigFile() const { return dir_ / "Tamberline.cfg"; }

private:
    TempDir dir_;
};

// Cfg on "Tamberline.cfg" in `dir`, as start-up opens it beside the program file.
void OpenConfigIn(const TempDir& dir);

// A copy of the examples folder made at `to`; gives it with its final "/".
std::string CopyExamplesTo(const std::string& to);

// Clears the shared globals of the windows (stores dropped unwritten, scripts, folders, the
// choices, whether a configuration failure was shown, the window references).
void ResetGlobals();

// UTF-8 literal as bytes.
inline std::string Bytes(const char* s) { return std::string(s); }

} // namespace tl::test
