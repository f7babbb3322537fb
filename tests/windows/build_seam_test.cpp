// The build on the real windows: the active window disabled while it runs, the progress window
// shown, both hidden before an error message and restored after it.
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "QtEnvironment.h"
#include "support/TestFiles.h"
#include "windows/BuildSeam.h"
#include "windows/DeveloperWindow.h"
#include "windows/MainUnit.h"
#include "windows/MessageWindow.h"
#include "windows/ProgressWindow.h"

namespace tl {
namespace {

// Each test starts with a shown developer window and a hidden progress window, both published
// through the globals the build reads.
class BuildOnWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App();
        form = std::make_unique<TForm1>();
        // Past start-up: showing it must not choose a mode again.
        form->FActivated = true;
        progress = std::make_unique<TForm3>();
        Form1 = form.get();
        Form3 = progress.get();
        ActiveForm = form.get();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Tests may set Project, so it is dropped here and never leaks into a later test.
    void TearDown() override
    {
        Project.reset();
        ActiveForm = nullptr;
        Form1 = nullptr;
        Form3 = nullptr;
    }
    // A snapshot of the windows taken while the message is open.
    struct Seen {
        bool activeVisible, activeEnabled, progressVisible;
        std::string caption, text;
    };
    // Records the windows as the message finds them, then closes it.
    void AnswerMessage(Seen& seen)
    {
        // Runs from inside the message's wait. The click ends that wait, so RunBuildScenario can
        // return.
        test::WhenMessageShows([this, &seen] {
            seen = {form->isVisible(), form->isEnabled(), progress->isVisible(), Form2->Caption(),
                    Form2->Memo1->Text()};
            QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);
        });
    }
    test::TempDir dir;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TForm3> progress;
};

TEST_F(BuildOnWindows, AnErrorHidesBothWindowsBeforeItsMessageAndRestoresTheActiveOne)
{
    // A scenario with an empty section has no output list, so the build stops before any work.
    test::WriteFile(dir / "empty.tlx", "[Rip]\n");
    Project = std::make_unique<TTeXtruct>(dir / "empty.tlx");
    // Value-initialised, so flags the message never sets stay false.
    Seen seen{};
    AnswerMessage(seen);
    EXPECT_FALSE(RunBuildScenario());
    EXPECT_FALSE(seen.activeVisible);
    EXPECT_FALSE(seen.activeEnabled);
    EXPECT_FALSE(seen.progressVisible);
    EXPECT_EQ(seen.caption, "СБОРКА ПРЕРВАНА!");
    // The message text keeps its trailing newline.
    EXPECT_EQ(seen.text, "Список выходных SRT пуст!\n");
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(progress->isVisible());
}

TEST_F(BuildOnWindows, WhileItWorksTheActiveWindowIsDisabledAndTheProgressShown)
{
    for (const char* name : {"ep01_bd.tlx", "ep01_tv.srt", "ep01_tv_signs.ass"})
        std::filesystem::copy_file(std::string(TAMBERLINE_EXAMPLES_DIR) + "/" + name, dir / name);
    Project = std::make_unique<TTeXtruct>(dir / "ep01_bd.tlx");
    bool sawWork = false, enabledDuringWork = true, progressDuringWork = false;
    QTimer watch;
    watch.setInterval(0);
    // An interval of 0 fires on each event-loop round the build lets run. The AND keeps any moment
    // the form was enabled, and the OR keeps any moment the progress window was visible.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        sawWork = true;
        enabledDuringWork = enabledDuringWork && form->isEnabled();
        progressDuringWork = progressDuringWork || progress->isVisible();
    });
    watch.start();
    EXPECT_TRUE(RunBuildScenario());
    watch.stop();
    // Proves the build ran the event loop at least once; otherwise the two flags would prove
    // nothing.
    EXPECT_TRUE(sawWork);
    EXPECT_FALSE(enabledDuringWork);
    EXPECT_TRUE(progressDuringWork);
    // After a successful build, both windows are back as they were before it.
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(std::filesystem::exists(dir / "ep01_bd/ep01_bd.ssa"));
}

// With no Project, only the hint shows, and the windows are neither hidden nor disabled.
TEST_F(BuildOnWindows, WithoutAScenarioOnlyTheHintShows)
{
    Seen seen{};
    AnswerMessage(seen);
    EXPECT_FALSE(RunBuildScenario());
    EXPECT_TRUE(seen.activeVisible);
    EXPECT_TRUE(seen.activeEnabled);
    EXPECT_FALSE(seen.progressVisible);
    EXPECT_EQ(seen.caption, "Ась?..");
}

} // namespace
} // namespace tl
