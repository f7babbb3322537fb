// Runs the program's start-up in this process with its configuration in a given folder, then
// one scenario, for the tests that must see the process end and for screenshots.
//   driver end-on-cancel DIR [lost]   an uncaught error answered with Cancel
//   driver close-main DIR [lost]      the window manager closes the main window
//   driver close-main-progress DIR   the same while the progress window is on the screen
//                              With "lost" the changed scenario's folder is gone before the end,
//                              and a click that would end the program comes while its box is open.
//   driver config-lost DIR     the configuration's folder (DIR/cfg) is gone when a setting is
//                              written at once; its error box is answered with Cancel
//   driver bad-config DIR      the configuration folder does not exist
//   driver show WINDOW DIR [PAGE]   shows developer / message / progress and waits; the
//                                   developer window on a copy of examples/ in DIR
//   driver user ACTION DIR [ARG [TEXT]]   starts as the program does, with ARG as the first
//                              argument, and once the user window is active: build (after typing
//                              TEXT as the scenario's name, when given) / minimise / close. Every
//                              message window is printed ("message: CAPTION: LINE|LINE") and
//                              closed; a build that fails is followed by closing the window.
//   driver signal WHERE DIR SIG [lost]   the developer window with both stores changed is sent
//                              signal number SIG: idle (in the event loop), message (while a
//                              message window waits), box (while an error box is open), build
//                              (a build of DIR/many.tlx, once its first output is written, after
//                              the header was set to "Comment: typed"), end (as the end starts,
//                              the main window being closed)
// Every error box is printed ("box: LINE|LINE") and answered with OK, unless the mode answers it.
// The working folder becomes DIR, so the file-type record lands there.
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/Exceptions.h"
#include "windows/DeveloperWindow.h"
#include "windows/MainUnit.h"
#include "windows/MessageWindow.h"
#include "windows/ProgramEnd.h"
#include "windows/ProgressWindow.h"
#include "windows/UserWindow.h"
#include "windows/controls/Buttons.h"
#include "windows/controls/Guard.h"

using namespace tl;

namespace {

// A driver that does not end as expected must not hang the test. The bound is far beyond the
// moment a run takes, also on a loaded machine or in a sanitizer build.
void GiveUpLater()
{
    QTimer::singleShot(60000, [] {
        std::cerr << "driver: the program did not end" << std::endl;
        std::_Exit(3);
    });
}

// Runs `step` once the user window has had its first activation.
void WhenUserWindowActive(std::function<void()> step)
{
    auto* poll = new QTimer(Form1);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, step = std::move(step)] {
        if (!Form4 || !Form4->FActivated)
            return;
        poll->stop();
        step();
    });
    poll->start();
}

// Prints every message window that opens and closes it, as a user reading it would.
void CloseMessagesPrinting()
{
    auto* poll = new QTimer(Form1);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [] {
        if (!Form2)
            return;
        std::string lines;
        for (const std::string& line : Form2->Memo1->Lines())
            lines += (lines.empty() ? "" : "|") + line;
        std::cout << "message: " << Form2->Caption() << ": " << lines << std::endl;
        Form2->BitBtn1->Click();
    });
    poll->start();
}

// Its lines joined by "|".
std::string OneLine(const std::string& text)
{
    std::string line = text;
    for (char& c : line)
        if (c == '\n')
            c = '|';
    return line;
}

// A button whose click ends the program at once, clicked while the end's box is open.
TButton* endingButton = nullptr;

// With `lost`, the scenario's folder is removed once the store holds its change, so that the
// end cannot write it.
void MarkBothStores(const std::string& dir, bool lost = false)
{
    if (lost) {
        endingButton = new TButton(Form1->centralWidget());
        endingButton->OnClick = [](TObject*) {
            std::cout << "driver: a handler ran at the end" << std::endl;
            EndProgramAtOnce();
        };
    }
    Cfg->WriteStr("Marker", "config");
    const std::string folder = lost ? dir + "gone/" : dir;
    std::filesystem::create_directories(folder);
    Project = std::make_unique<TTeXtruct>(folder + "scenario.tlx");
    Project->WriteStr("Marker", "scenario");
    if (lost)
        std::filesystem::remove_all(folder);
}

// The developer window on a scratch copy of the examples folder: the scenario opened, the
// reference loaded and the second segment selected.
void OpenExampleScenario(const std::string& dir)
{
    for (const auto& entry : std::filesystem::directory_iterator(TAMBERLINE_EXAMPLES_DIR))
        std::filesystem::copy_file(entry.path(), dir + entry.path().filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
    TForm1& f = *Form1;
    f.ProjectOpen(dir + "ep01_bd.tlx");
    f.LoadRefSub(dir + "ep01_bd_ref.srt");
    f.ListBox2->SetItemIndex(1);
    // Big enough that the lists show the highlighted phrases, scrolled to them.
    f.resize(780, 560);
    for (TCustomListBox* list : {static_cast<TCustomListBox*>(f.CheckListBox2), static_cast<TCustomListBox*>(f.RefSubCheckBox)})
        if (list->Count() > 6)
            list->scrollToItem(list->item(6), QAbstractItemView::PositionAtTop);
}

// The signal of the mode "signal".
int endingSignal = 0;

// Sends the signal, saying where it is sent from.
void SignalNow(const char* where)
{
    std::cout << "driver: signal " << endingSignal << " " << where << std::endl;
    std::raise(endingSignal);
}

// Sends the signal once `ready` holds, looked at from the event loop and every loop nested in it.
void SignalWhen(std::function<bool()> ready, const char* where)
{
    auto* poll = new QTimer(Form1);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, ready = std::move(ready), where] {
        if (!ready())
            return;
        poll->stop();
        SignalNow(where);
    });
    poll->start();
}

// Sends the signal as the progress bar first moves on: the first output is written and the
// build takes the second one's segments.
class SignalAtSecondOutput : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && !sent_ && static_cast<QWidget*>(watched)->width() > 0) {
            sent_ = true;
            std::raise(endingSignal);
        }
        return false;
    }

private:
    bool sent_ = false;
};

void SendSignal(const std::string& where, const std::string& dir, bool lost)
{
    Form1->FActivated = true;
    GiveUpLater();
    if (where == "build") {
        Form1->ProjectOpen(dir + "many.tlx");
        Form1->MemoSSAHeader->SetLines({"[Script Info]", "Comment: typed"});
        Form1->MemoSSAHeaderChange(nullptr);
        Cfg->WriteStr("Marker", "config");
        Form3->Panel1->installEventFilter(new SignalAtSecondOutput(Form3));
        QTimer::singleShot(0, [] { Form1->MenuItemExecute->trigger(); });
        return;
    }
    MarkBothStores(dir, lost);
    if (where == "idle")
        QTimer::singleShot(0, [] { SignalNow("in the event loop"); });
    if (where == "message") {
        QTimer::singleShot(0, [] {
            ShowMessageWindow("Ась?..", "Ждём.");
            std::cout << "driver: the wait returned" << std::endl;
        });
        SignalWhen([] { return Form2 != nullptr; }, "while a message waits");
    }
    if (where == "box") {
        // A real modal box, with its own loop.
        ErrorBox::AnswerEvery(std::nullopt);
        auto* button = new TButton(Form1->centralWidget());
        button->OnClick = [](TObject*) { throw Exception("Сбой"); };
        QTimer::singleShot(0, button, [button] {
            button->click();
            std::cout << "driver: the box returned" << std::endl;
        });
        SignalWhen([] { return QApplication::activeModalWidget() != nullptr; }, "while an error box is open");
    }
    if (where == "end") {
        // The loop has ended and the end is about to start.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { SignalNow("as the end starts"); });
        QTimer::singleShot(0, [] { Form1->windowHandle()->close(); });
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: driver end-on-cancel|close-main|close-main-progress|bad-config|show ...|user ... DIR" << std::endl;
        return 2;
    }
    const std::string mode = argv[1];
    const bool twoWords = mode == "show" || mode == "user" || mode == "signal";
    if (twoWords && argc < 4) {
        std::cerr << "usage: driver " << mode << " WHAT DIR" << std::endl;
        return 2;
    }
    std::string dir = argv[twoWords ? 3 : 2];
    const bool lost = !twoWords && argc > 3 && std::string(argv[3]) == "lost";
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    if (chdir(dir.c_str()) != 0 && mode != "bad-config") {
        std::cerr << "driver: no folder " << dir << std::endl;
        return 2;
    }
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr, nullptr};
    if (mode == "user" && argc > 4 && argv[4][0] != '\0') {
        qtArgv[1] = argv[4];
        qtArgc = 2;
    }
    // Past start-up for the windows shown with made-up content and for the ways of ending that
    // are tested from the developer window.
    const auto skipStartUp = [] { Form1->FActivated = true; };
    ErrorBox::AnswerEvery(ErrorBox::Answer::Ok, [](const std::string& text) {
        std::cout << "box: " << OneLine(text) << std::endl;
        if (endingButton && text.find("gone/scenario.tlx") != std::string::npos)
            endingButton->click();
    });

    if (mode == "bad-config")
        return MainProgramWith(qtArgc, qtArgv, dir + "missing/folder/tamberline", nullptr);

    if (mode == "end-on-cancel")
        return MainProgramWith(qtArgc, qtArgv, dir + "tamberline", [dir, lost, skipStartUp] {
            skipStartUp();
            MarkBothStores(dir, lost);
            GiveUpLater();
            auto* button = new TButton(Form1->centralWidget());
            button->OnClick = [](TObject*) { throw Exception("Сбой при создании папки"); };
            ErrorBox::SetNextAnswer(ErrorBox::Answer::Cancel);
            QTimer::singleShot(0, button, [button] { button->click(); });
        });

    if (mode == "close-main" || mode == "close-main-progress")
        return MainProgramWith(qtArgc, qtArgv, dir + "tamberline", [dir, mode, lost, skipStartUp] {
            skipStartUp();
            MarkBothStores(dir, lost);
            GiveUpLater();
            if (mode == "close-main-progress")
                Form3->Show();
            QTimer::singleShot(0, [] { Form1->windowHandle()->close(); });
        });

    if (mode == "config-lost") {
        std::filesystem::create_directory(dir + "cfg");
        return MainProgramWith(qtArgc, qtArgv, dir + "cfg/tamberline", [dir, skipStartUp] {
            skipStartUp();
            GiveUpLater();
            std::filesystem::remove_all(dir + "cfg");
            ErrorBox::SetNextAnswer(ErrorBox::Answer::Cancel);
            QTimer::singleShot(0, [] { Form1->CheckBox1->SetChecked(!Form1->CheckBox1->Checked()); });
        });
    }

    if (mode == "show") {
        const std::string window = argv[2];
        const int page = argc > 4 ? std::atoi(argv[4]) : 1;
        return MainProgramWith(qtArgc, qtArgv, dir + "tamberline", [window, page, skipStartUp, dir] {
            skipStartUp();
            if (window == "developer" || window == "progress") {
                OpenExampleScenario(dir);
                Form1->Notebook1->SetPageIndex(page);
            }
            if (window == "message")
                QTimer::singleShot(0, [] {
                    ShowMessageWindow("Ась?..", "Чего собирать-то?..\n\rВыбери сначала папку,\n\r"
                                                "в которой лежат субтитры\n\rи хотя бы один файл сценария.");
                });
            if (window == "progress") {
                Form1->setEnabled(false);
                Form3->Progress(120, 77);
                Form3->Show();
            }
        });
    }
    if (mode == "signal" && argc > 4) {
        const std::string where = argv[2];
        const bool lostHere = argc > 5 && std::string(argv[5]) == "lost";
        endingSignal = std::atoi(argv[4]);
        // As from a terminal, whatever the test runner was started with.
        for (int sig : {SIGTERM, SIGINT, SIGHUP})
            std::signal(sig, SIG_DFL);
        return MainProgramWith(qtArgc, qtArgv, dir + "tamberline",
                               [where, dir, lostHere] { SendSignal(where, dir, lostHere); });
    }
    if (mode == "user") {
        const std::string action = argv[2];
        const std::string typed = argc > 5 ? argv[5] : "";
        return MainProgramWith(qtArgc, qtArgv, dir + "tamberline", [action, typed] {
            GiveUpLater();
            CloseMessagesPrinting();
            WhenUserWindowActive([action, typed] {
                if (!typed.empty()) {
                    Form4->ComboBox1->lineEdit()->setText(QString::fromStdString(typed));
                    Form4->ComboBox1->lineEdit()->textEdited(QString::fromStdString(typed));
                }
                if (action == "build") {
                    Form4->Button1->click();
                    // Still here: the build failed and its message was closed.
                    Form4->windowHandle()->close();
                }
                else if (action == "minimise")
                    Form4->showMinimized();
                else if (action == "close")
                    Form4->windowHandle()->close();
            });
        });
    }
    std::cerr << "driver: unknown mode " << mode << std::endl;
    return 2;
}
