#pragma once
// The one application object of the test process, set up as the program sets up its own, and
// the helpers the window tests share.
#include <QApplication>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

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

// UTF-8 literal as bytes.
inline std::string Bytes(const char* s) { return std::string(s); }

} // namespace tl::test
