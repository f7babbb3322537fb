// The main window's creation and first activation: the settings boxes, the stored geometry, the
// file-type registration and its notice, and the choice of mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StartUpWorld.h"
#include "platform/Files.h"
#include "storage/Keys.h"
#include "support/Unprivileged.h"
#include "windows/controls/Guard.h"

namespace tl {
namespace {

const char* const kInstructions =
    "Выберите анимэ-рип из списка. Преобразованные субтитры будут положены в папку с тем же "
    "именем, что и название варианта, который вы выделите в меню.";

class StartUp : public ::testing::Test {
protected:
    // The configuration file as the test writes it, read into Cfg as start-up opens it.
    void Configure(const std::string& text)
    {
        test::WriteFile(world.ConfigFile(), text);
        test::OpenConfigIn(world.Folder());
    }
    std::string ConfigText() const { return test::ReadFile(world.ConfigFile()); }
    bool ConfigHas(const std::string& line) const { return ConfigText().find(line + "\n") != std::string::npos; }

    test::StartUpWorld world;
};

// Gives a folder and everything in it to the user a check runs as (see HandToUnprivileged).
bool HandTreeToUnprivileged(const std::string& folder)
{
    bool handed = test::HandToUnprivileged(folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        handed = test::HandToUnprivileged(entry.path().string()) && handed;
    return handed;
}

TEST_F(StartUp, CreationSetsTheBoxesAndRewritesTheConfigurationOnlyWhenABoxChanges)
{
    struct Case {
        const char* config;
        bool developerBox, killTagsBox;
        bool written;
        const char* line; // a line the written file holds
    };
    const Case cases[] = {
        {"", false, false, true, "KillSrtTags=0"},
        {"[Root]\nKillSrtTags=-3\n", false, false, true, "KillSrtTags=0"},
        {"[Root]\nDeveloperModeByDefault=1\nKillSrtTags=1\n", true, true, true, "DeveloperModeByDefault=1"},
        // Developer mode is chosen by any value but 0; the box shows only a stored 1.
        {"[Root]\nDeveloperModeByDefault=2\nKillSrtTags=1\n", false, true, false, ""},
        {"[Root]\nDeveloperModeByDefault=x\nKillSrtTags=7\n", false, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        Configure(c.config);
        // Whether creation flushed shows in whether the file is there again.
        std::filesystem::remove(world.ConfigFile());
        world.Create();
        EXPECT_EQ(Form1->CheckBox1->Checked(), c.developerBox);
        EXPECT_EQ(Form1->CheckBox2->Checked(), c.killTagsBox);
        EXPECT_EQ(ActiveForm, Form1);
        ASSERT_EQ(FileExists(world.ConfigFile()), c.written);
        if (c.written) {
            EXPECT_TRUE(ConfigHas(c.line)) << ConfigText();
        }
        DestroyTopLevelWindows();
    }
}

TEST_F(StartUp, FirstStartWithoutConfigurationOpensTheUserWindow)
{
    world.Start();
    ASSERT_NE(Form4, nullptr);
    EXPECT_TRUE(Form1->FActivated);
    EXPECT_EQ(ActiveForm, Form4);
    EXPECT_TRUE(Form4->isVisible());
    EXPECT_TRUE(Form4->FActivated);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(Form1->size(), QSize(499, 352));
    EXPECT_EQ(ParamDir, "");
    EXPECT_EQ(Form4->ComboBox1->Text(), "( не выбран )");
    EXPECT_TRUE(ConfigHas("KillSrtTags=0"));
    // Later activations find the start done.
    TForm4* userWindow = Form4;
    Form1->Form1Activate(nullptr);
    EXPECT_EQ(Form4, userWindow);
}

TEST_F(StartUp, TheStoredGeometryIsRestoredAndNotWrittenBack)
{
    struct Case {
        const char* keys;
        QSize size;
        bool positioned; // top and left taken from the keys
        QPoint position;
        bool maximised;
    };
    const Case cases[] = {
        {"", QSize(499, 352), false, {}, false},
        // Positions count only with a stored height; a width counts on its own.
        {"FormWidth=640\nFormTop=50\nFormLeft=60\n", QSize(640, 352), false, {}, false},
        {"FormWidth=640\nFormHeight=0\nFormTop=50\nFormLeft=60\n", QSize(640, 352), false, {}, false},
        {"FormHeight=400\nFormTop=0\nFormLeft=-20\n", QSize(499, 400), true, QPoint(-20, 0), false},
        {"FormWidth=600\nFormHeight=420\nFormTop=-15\nFormLeft=30\n", QSize(600, 420), true, QPoint(30, -15), false},
        {"FormWidth=600\nFormHeight=420\nFormTop=40\nFormLeft=30\nFormMaximized=1\n", QSize(600, 420), true,
         QPoint(30, 40), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const std::string config = std::string("[Root]\nDeveloperModeByDefault=2\nKillSrtTags=1\n") + c.keys;
        Configure(config);
        // The handler's own steps, on the window not yet on the screen: what a platform later
        // makes of a position (a frame, a screen edge) is not start-up's.
        world.Create();
        const QPoint before = Form1->pos();
        Form1->Form1Activate(nullptr);
        ASSERT_TRUE(Form1->FActivated);
        EXPECT_EQ(Form1->isMaximized(), c.maximised);
        EXPECT_EQ(Form1->size(), c.size);
        EXPECT_EQ(Form1->pos(), c.positioned ? c.position : before);
        EXPECT_EQ(ConfigText(), config);
        DestroyTopLevelWindows();
    }
}

TEST_F(StartUp, AnyDeveloperModeValueButZeroStartsTheDeveloperWindowOnTheLastScenario)
{
    const std::string rip = world.CopyExamples();
    const std::string other = world.CopyExamples("other");
    Configure("[Root]\nDeveloperModeByDefault=2\nKillSrtTags=1\nLastSrtDir=" + rip +
              "\nCurrentProject=" + rip + "ep01_bd.tlx\n");
    world.Start(other + "ep01_bd.tlx");
    EXPECT_TRUE(Form1->FActivated);
    EXPECT_EQ(Form4, nullptr);
    EXPECT_EQ(ActiveForm, Form1);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(Form1->CheckBox1->Checked());
    EXPECT_TRUE(ConfigHas("DeveloperModeByDefault=2"));
    // The argument has no effect in this mode.
    ASSERT_NE(Project, nullptr);
    EXPECT_EQ(Project->FileName(), rip + "ep01_bd.tlx");
}

TEST_F(StartUp, TheListedFolderComesFromTheArgumentElseFromTheLastFolder)
{
    const std::string rip = world.CopyExamples();
    struct Case {
        std::string argument;
        std::string paramDir;
        std::string chosen;
    };
    const Case cases[] = {
        {"", rip, "ep01_bd"},
        {rip + "ep01_bd.tlx", rip, "ep01_bd"},
        // A bare name has no folder part; the last folder is not used for it. (The program
        // entry has made a typed one absolute before this.)
        {"ep01_bd.tlx", "", "( не выбран )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        Configure("[Root]\nLastSrtDir=" + rip + "\n");
        world.Start(c.argument);
        ASSERT_NE(Form4, nullptr);
        EXPECT_EQ(ParamDir, c.paramDir);
        EXPECT_EQ(Form4->ComboBox1->Text(), c.chosen);
        DestroyTopLevelWindows();
    }
}

TEST_F(StartUp, TheNoticeShowsOnlyOnTheStartThatWroteTheRegistration)
{
    world.Start();
    ASSERT_NE(Form4, nullptr);
    EXPECT_EQ(Form4->Label1->Caption(),
              "Расширение .TLX было внесено в реестр, и зарегистрировано на " + RunningProgramFile());
    EXPECT_TRUE(FileExists(world / "reg.xml"));
    DestroyTopLevelWindows();

    world.Start();
    ASSERT_NE(Form4, nullptr);
    EXPECT_EQ(Form4->Label1->Caption(), kInstructions);
}

TEST_F(StartUp, AFailedRegistrationIsShownOnceAndTheUserWindowStillOpens)
{
    test::WriteFile(world / "reg.xml", "this is no registry store");
    const int boxes = ErrorBox::Count();
    ErrorBox::SetNextAnswer(ErrorBox::Answer::Ok);
    world.Start();
    EXPECT_EQ(ErrorBox::Count(), boxes + 1);
    EXPECT_FALSE(ErrorBox::LastMessage().empty());
    ASSERT_NE(Form4, nullptr);
    EXPECT_TRUE(Form4->isVisible());
    EXPECT_EQ(Form4->Label1->Caption(), kInstructions);
    EXPECT_TRUE(Form1->FActivated);
    // The next activation of the main window runs nothing again.
    Form1->Show();
    Form1->activateWindow();
    test::Pump();
    Form1->Form1Activate(nullptr);
    EXPECT_EQ(ErrorBox::Count(), boxes + 1);
    EXPECT_EQ(test::ReadFile(world / "reg.xml"), "this is no registry store");
}

TEST_F(StartUp, AFailingFirstActivationRunsOnceAndShowsItsErrorOnce)
{
    // Developer mode on a last scenario that cannot be opened: a folder of that name.
    const std::string folder = world / "ep.tlx";
    std::filesystem::create_directory(folder);
    Configure("[Root]\nDeveloperModeByDefault=1\nKillSrtTags=1\nCurrentProject=" + folder + "\n");
    const int boxes = ErrorBox::Count();
    ErrorBox::SetNextAnswer(ErrorBox::Answer::Ok);
    world.Start();
    EXPECT_EQ(ErrorBox::Count(), boxes + 1);
    EXPECT_EQ(ErrorBox::LastMessage(), "Unable to open file \"" + folder + "\".");
    EXPECT_TRUE(Form1->FActivated);
    EXPECT_EQ(Project, nullptr);
    EXPECT_TRUE(Form1->Panel1->isHidden());
    // A second registration would write the record again.
    ASSERT_TRUE(FileExists(world / "reg.xml"));
    std::filesystem::remove(world / "reg.xml");
    for (int i = 0; i < 3; ++i) {
        // Answered, so that a start-up run again shows its box without waiting for a user.
        ErrorBox::SetNextAnswer(ErrorBox::Answer::Ok);
        world.Activate();
        Form1->Form1Activate(nullptr);
    }
    EXPECT_EQ(ErrorBox::Count(), boxes + 1);
    EXPECT_FALSE(FileExists(world / "reg.xml"));
    EXPECT_EQ(Form4, nullptr);
}

TEST_F(StartUp, AConfigurationThatCannotBeWrittenIsShownOnceAndTheChosenModeStillStarts)
{
    const std::string rip = world.CopyExamples();
    struct Case {
        const char* mode;
        std::string config; // without KillSrtTags, so that creation writes the file at once
    };
    const Case cases[] = {
        {"user", "[Root]\nLastSrtDir=" + rip + "\n"},
        {"developer", "[Root]\nDeveloperModeByDefault=1\nCurrentProject=" + rip + "ep01_bd.tlx\n"},
    };
    // The registration record in the working folder and the scenario's folder stay writable.
    ASSERT_TRUE(test::HandToUnprivileged(world.Folder().Path()));
    ASSERT_TRUE(HandTreeToUnprivileged(rip));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A read-only file in a folder that cannot be written.
        const std::string folder = world / (std::string("config-") + c.mode);
        std::filesystem::create_directory(folder);
        const std::string file = folder + "/Tamberline.cfg";
        test::WriteFile(file, c.config);
        std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                                 std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
        const std::optional<std::string> problems = test::RunUnprivileged([&] {
            std::string failed;
            const auto expect = [&failed](bool ok, const std::string& what) {
                if (!ok)
                    failed += what + "; ";
            };
            // A box that is not expected is counted, not waited for. Each case is a run of its
            // own (an ordinary user runs them all in this process).
            ErrorBox::AnswerEvery(ErrorBox::Answer::Ok);
            ConfigFailureShown = false;
            InitConfig(folder + "/tamberline");
            const int boxes = ErrorBox::Count();
            world.Start();
            expect(ErrorBox::Count() == boxes + 1, "not one box but " + std::to_string(ErrorBox::Count() - boxes));
            expect(ErrorBox::LastMessage() == "Unable to create file \"" + file + "\".", "box " + ErrorBox::LastMessage());
            expect(Form1 && Form1->FActivated, "the start did not finish");
            if (std::string(c.mode) == "user") {
                expect(Form4 && Form4->isVisible() && ActiveForm == Form4, "no user window");
                expect(Form4 && Form4->ComboBox1->Text() == "ep01_bd", "the last folder is not listed");
            } else {
                expect(Form4 == nullptr && Form1->isVisible() && ActiveForm == Form1, "no developer window");
                expect(Project && Project->FileName() == rip + "ep01_bd.tlx", "the last scenario is not open");
                expect(Cfg->ReadStr(keys::CurrentProject) == rip + "ep01_bd.tlx", "the opening is not kept");
            }
            // The settings work in memory; the file keeps what it had.
            expect(Cfg->ReadStr(keys::KillSrtTags) == "0", "KillSrtTags is not stored");
            expect(test::ReadFile(file) == c.config, "the file changed");
            // Moving the window writes the configuration again: not shown again.
            if (Form1) {
                Form1->resize(633, 411);
                Form1->Form1ChangeBounds(nullptr);
            }
            expect(ErrorBox::Count() == boxes + 1, "a later write was shown");
            expect(Cfg->ReadInt(keys::FormWidth) == 633, "the geometry is not stored");
            if (Form1 && std::string(c.mode) == "developer") {
                Form1->MenuItemExecute->trigger();
                expect(FileExists(rip + "ep01_bd/ep01_bd.ssa"), "the build wrote nothing");
            }
            ErrorBox::AnswerEvery(std::nullopt);
            DestroyTopLevelWindows();
            Project.reset();
            Cfg.reset();
            return failed;
        });
        if (!problems)
            GTEST_SKIP() << "running as root, and root's rights could not be dropped";
        EXPECT_EQ(*problems, "");
    }
}

TEST_F(StartUp, TheWindowBoundsAreStoredOnlyOnceTheFirstActivationIsDone)
{
    Configure("[Root]\nDeveloperModeByDefault=2\nKillSrtTags=1\n");
    world.Create();
    Form1->resize(610, 405);
    Form1->Form1ChangeBounds(nullptr);
    EXPECT_EQ(Cfg->ReadInt("FormWidth"), 0);
    EXPECT_EQ(ConfigText(), "[Root]\nDeveloperModeByDefault=2\nKillSrtTags=1\n");

    world.Activate();
    ASSERT_TRUE(Form1->FActivated);
    Form1->resize(620, 410);
    Form1->move(15, 25);
    test::Pump();
    EXPECT_EQ(Cfg->ReadInt("FormWidth"), 620);
    EXPECT_EQ(Cfg->ReadInt("FormHeight"), 410);
    EXPECT_EQ(Cfg->ReadInt("FormTop"), 25);
    EXPECT_EQ(Cfg->ReadInt("FormLeft"), 15);
    EXPECT_TRUE(ConfigHas("FormMaximized=0"));
    EXPECT_TRUE(ConfigHas("FormWidth=620")) << "flushed at once";

    Form1->showMaximized();
    test::Pump();
    EXPECT_TRUE(ConfigHas("FormMaximized=1"));
    EXPECT_TRUE(ConfigHas("FormWidth=620"));
    EXPECT_TRUE(ConfigHas("FormHeight=410"));
}

} // namespace
} // namespace tl
