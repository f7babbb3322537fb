/*
 * Sets up the one QApplication of the test process as a Google Test global environment: SetUp
 * builds it, runs the program's own initialisers, opens Cfg on a process-wide scratch folder and
 * moves the working folder there, and TearDown undoes these steps in reverse order. ScratchWorld
 * gives a test its own Cfg through ResetGlobals and OpenConfigIn, and on destruction points Cfg
 * back at the process folder. App() reaches the application through the registered environment, so
 * it is only valid between that environment's SetUp and TearDown. WhenMessageShows and Pump drive
 * the event loop, and FocusChain walks Qt's focus chain.
 */
#include "QtEnvironment.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

#include "scripts/Script.h"
#include "storage/Config.h"
#include "windows/MainUnit.h"
#include "windows/MessageWindow.h"
#include "windows/ProgressWindow.h"
#include "windows/UserWindow.h"

namespace tl::test {

namespace {

// These have static storage because QApplication keeps references to argc and argv for as long as
// it lives.
int argc = 1;
char arg0[] = "windows_tests";
char* argv[] = {arg0, nullptr};

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        app_ = new QApplication(argc, argv);
        InitApplication(*app_);
        InitForm2Resources();
        InitForm3Resources();
        InitForm4Resources();
        MainUnitInit();
        // The folder has to exist before OpenConfigIn and ScopedWorkingDir can use it.
        processDir_ = std::make_unique<TempDir>();
        OpenConfigIn(*processDir_);
        // A main window shown without its start marked done registers the file type in the
        // working folder: that must not be the build tree.
        workingDir_ = std::make_unique<ScopedWorkingDir>(processDir_->Path());
    }
    void TearDown() override
    {
        // Windows go first, while the globals and the application they use still exist. The
        // working-folder guard is dropped before the folder it points into.
        DestroyTopLevelWindows();
        ResetGlobals();
        workingDir_.reset();
        processDir_.reset();
        delete app_;
        app_ = nullptr;
    }
    QApplication* app_ = nullptr;
    std::unique_ptr<TempDir> processDir_;
    std::unique_ptr<ScopedWorkingDir> workingDir_;
};

// Registered during static initialisation, before main runs the tests. Google Test owns the object
// and deletes it at exit.
QtEnvironment* const environment =
    static_cast<QtEnvironment*>(::testing::AddGlobalTestEnvironment(new QtEnvironment));

} // namespace

void OpenConfigIn(const TempDir& dir)
{
    // Drops the previous store first, so only one Cfg is open at a time.
    Cfg.reset();
    InitConfig(dir / "tamberline");
}

void ResetGlobals()
{
    Project.reset();
    SrcScript.reset();
    RefScript.reset();
    Cfg.reset();
    ActiveForm = nullptr;
    ParamDir.clear();
    ProjectFileName.clear();
    PureSrtOutput = false;
    ConfigFailureShown = false;
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
    SetCommandLine({});
}

std::string CopyExamplesTo(const std::string& to)
{
    // Uses the throwing overload: a failed copy ends the test with
    // std::filesystem::filesystem_error.
    std::filesystem::copy(TAMBERLINE_EXAMPLES_DIR, to, std::filesystem::copy_options::recursive);
    return to + "/";
}

ScratchWorld::ScratchWorld()
{
    // ResetGlobals also resets Cfg, so the test's own configuration is opened only after it.
    ResetGlobals();
    OpenConfigIn(dir_);
}

ScratchWorld::~ScratchWorld()
{
    ResetGlobals();
    // Windows made later in the process still find a configuration.
    OpenConfigIn(*environment->processDir_);
}

QApplication& App() { return *environment->app_; }

void WhenMessageShows(std::function<void()> step)
{
    // Parenting the timer to the application frees it with the application if a message never
    // opens.
    auto* timer = new QTimer(&App());
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step)] {
        // Polls on every event-loop round until a message window is set. The timer then stops and
        // deletes itself later, outside its own slot, so `step` runs exactly once.
        if (Form2 == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        step();
    });
    timer->start();
}

std::vector<QWidget*> FocusChain(QWidget* first, int n)
{
    std::vector<QWidget*> chain{first};
    // Stops after `n` widgets or when the chain wraps back to `first`. `first` is always included
    // whatever its focus policy, so `n` of 0 or 1 gives just `first`.
    for (QWidget* w = first->nextInFocusChain(); static_cast<int>(chain.size()) < n && w != first;
         w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() &&
            !w->objectName().startsWith("qt_"))
            chain.push_back(w);
    return chain;
}

void Pump()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace tl::test
