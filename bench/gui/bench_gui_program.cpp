// The program's own start-up, reporting on a pipe when its first window has been painted, and
// optionally then opening a message window and waiting in it.
//   bench_gui_program first-window FD DIR   developer mode: the main window painted
//   bench_gui_program user-window FD DIR [SCENARIO]   user mode: the user window painted, with
//                                            SCENARIO as the first argument
//   bench_gui_program message-wait FD DIR
// The configuration lies in DIR, which is also the working folder.
#include <QEvent>
#include <QTimer>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "windows/DeveloperWindow.h"
#include "windows/MainUnit.h"
#include "windows/MessageWindow.h"
#include "windows/UserWindow.h"

namespace {

int reportFd = -1;

void Report(const char* line)
{
    const ssize_t written = write(reportFd, line, std::strlen(line));
    (void)written;
}

// Calls `then` once, after the first paint of the watched window.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, std::function<void()> then) : then_(std::move(then))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && then_) {
            auto then = std::move(then_);
            then_ = nullptr;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, then);
        }
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const std::string mode = argv[1];
    reportFd = std::atoi(argv[2]);
    const std::string programFile = std::string(argv[3]) + "/tamberline";
    if (chdir(argv[3]) != 0)
        return 2;
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr, nullptr};
    if (argc > 4) {
        qtArgv[1] = argv[4];
        qtArgc = 2;
    }
    return tl::MainProgramWith(qtArgc, qtArgv, programFile, [mode] {
        if (mode == "user-window") {
            // The user window is made by the first activation; watch for it from the loop.
            auto* poll = new QTimer(tl::Form1);
            poll->setInterval(0);
            QObject::connect(poll, &QTimer::timeout, [poll] {
                if (!tl::Form4)
                    return;
                poll->stop();
                new FirstPaint(tl::Form4, [] {
                    Report("shown\n");
                    std::_Exit(0);
                });
            });
            poll->start();
            return;
        }
        new FirstPaint(tl::Form1, [mode] {
            Report("shown\n");
            if (mode == "first-window")
                std::_Exit(0);
            tl::ShowMessageWindow("Ась?..", "Чего собирать-то?..\n\rВыбери сначала папку,");
        });
        if (mode == "message-wait") {
            // Tells the parent once the message window has been painted and the wait has begun.
            auto* poll = new QTimer(tl::Form1);
            poll->setInterval(0);
            QObject::connect(poll, &QTimer::timeout, [poll] {
                if (tl::Form2 && tl::Form2->isVisible()) {
                    poll->stop();
                    new FirstPaint(tl::Form2, [] { Report("waiting\n"); });
                    tl::Form2->update();
                }
            });
            poll->start();
        }
    });
}
