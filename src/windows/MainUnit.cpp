#include "windows/MainUnit.h"

#include <QApplication>
#include <QPointer>
#include <QFont>
#include <QStyleFactory>

#include <csignal>

#include "platform/FileNames.h"
#include "platform/Files.h"
#include "scripts/Script.h"
#include "windows/DeveloperWindow.h"
#include "windows/MessageWindow.h"
#include "windows/ProgramEnd.h"
#include "windows/ProgressWindow.h"
#include "windows/UserWindow.h"
#include "windows/controls/FormResources.h"
#include "windows/controls/Guard.h"
#include "windows/pictures/Pictures.h"

namespace tl {

std::unique_ptr<TTeXtruct> Project;
std::unique_ptr<TScript> SrcScript;
std::unique_ptr<TScript> RefScript;
TForm* ActiveForm = nullptr;
std::string ParamDir;
std::string ProjectFileName;
bool PureSrtOutput = false;
TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
TForm3* Form3 = nullptr;
TForm4* Form4 = nullptr;
bool ConfigFailureShown = false;

namespace {

// Standard error keeps its English line; the box speaks as the windows do.
constexpr const char* kConfigCannotOpen =
    "the configuration file can neither be read nor created; the program cannot start.";
constexpr const char* kConfigCannotOpenShown =
    "Файл настроек нельзя ни прочитать, ни создать, поэтому программа не запускается.";

std::vector<std::string> commandLine;

} // namespace

void WriteConfigNow()
{
    try {
        Cfg->Flush();
    } catch (...) {
        // Once the loop is asked to end, a box would return unseen; the end writes the
        // configuration again and shows the failure then.
        if (ConfigFailureShown || EventLoopEnding())
            return;
        // Marked before the box: its Cancel ends the program, and the end's own write of the
        // configuration then fails without a second box.
        ConfigFailureShown = true;
        HandleUncaughtError(std::current_exception());
    }
}

void SetCommandLine(std::vector<std::string> args) { commandLine = std::move(args); }

std::string ParamStr(size_t i) { return i < commandLine.size() ? commandLine[i] : std::string(); }

// The same style and font on every machine, so the forms' pixel positions hold.
void InitApplication(QApplication& app)
{
    app.setApplicationName("tamberline");
    app.setStyle(QStyleFactory::create("Fusion"));
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    app.setFont(font);
    // Only the main window's close ends the loop: a message window left alone on the screen
    // (the active window hidden during a build error) must not end it.
    app.setQuitOnLastWindowClosed(false);
}

void DestroyTopLevelWindows()
{
    // Windows owned by another window go with their owner.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            windows.append(w);
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
    ActiveForm = nullptr;
}

void MainUnitInit()
{
    ParamDir.clear();
    AppDir.clear();
    RegisterFormResource("TForm1", kFormDataType);
}

int MainProgramWith(int argc, char** argv, std::string_view programFile,
                    const std::function<void()>& beforeLoop)
{
    // Under a file-size limit the kernel would end the program in the middle of a write, its
    // temporary file left behind; ignored, the write fails with "File too large" like a full
    // disk, and the message shows while the old file stays whole.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    // Every way out from here on runs the end; an ending signal before this ends the program at
    // once, as no store is open yet.
    PrepareProgramEnd();
    // After QApplication has taken its own options out of argv. A scenario named relative to
    // the folder the program was started in is made absolute here, before anything reads it,
    // so that every reader of the argument finds its folder.
    std::vector<std::string> args(argv, argv + argc);
    if (args.size() > 1)
        args[1] = AbsolutePath(args[1], WorkingFolder());
    SetCommandLine(std::move(args));
    InitForm2Resources();
    InitForm3Resources();
    InitForm4Resources();
    MainUnitInit();
    InitApplication(app);
    try {
        InitConfig(programFile);
    } catch (const std::exception& e) {
        return EndFailedStart(e, kConfigCannotOpen, kConfigCannotOpenShown);
    }
    QApplication::setWindowIcon(LoadAppIcon());
    try {
        Form1 = new TForm1();
        Form1->SetMainForm(true);
        Form3 = new TForm3();
    } catch (const std::exception& e) {
        return EndFailedStart(e);
    }
    // Without a window manager a window that is only shown never becomes active, and the
    // first activation chooses the mode.
    Form1->Show();
    Form1->activateWindow();
    if (beforeLoop)
        beforeLoop();
    app.exec();
    return EndAfterLoop();
}

int MainProgram(int argc, char** argv) { return MainProgramWith(argc, argv, {}, nullptr); }

} // namespace tl
