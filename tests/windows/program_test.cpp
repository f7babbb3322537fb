// The ways the program ends, run as a child process: exit status and the files written.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "QtEnvironment.h"
#include "support/TestFiles.h"
#include "support/Unprivileged.h"
#include "windows/MainUnit.h"
#include "windows/ProgramEnd.h"
#include "windows/controls/Guard.h"

namespace tl {
namespace {

struct DriverRun {
    int status = -1;
    std::string output; // standard output and standard error
    int signal = 0;     // the signal that ended it, or 0
};

// `shell` runs before the driver in the same shell (a limit set with ulimit, for instance).
DriverRun RunDriver(const std::string& mode, const std::string& dir, const std::string& more = {},
                    const std::string& shell = {}, const std::string& driver = TAMBERLINE_TEST_DRIVER)
{
    // The shell makes way for the driver, so that a signal that ends it is seen as such.
    const std::string command = shell + "exec env QT_QPA_PLATFORM=offscreen '" + driver + "' " + mode + " '" + dir +
                                "' " + more + " 2>&1";
    DriverRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 512> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
    return run;
}

// RunDriver where permission bits bind (support/Unprivileged.h); nullopt when root's rights
// could not be dropped. The driver runs from a copy in a scratch folder, which the user the
// check drops to can enter wherever the build tree lies.
std::optional<DriverRun> RunDriverUnprivileged(const std::string& mode, const std::string& dir,
                                               const std::string& more = {})
{
    const test::TempDir own;
    const std::string driver = own / "windows_test_driver";
    std::filesystem::copy_file(TAMBERLINE_TEST_DRIVER, driver);
    const std::optional<std::string> result = test::RunUnprivileged([&] {
        const DriverRun run = RunDriver(mode, dir, more, {}, driver);
        return std::to_string(run.status) + "\n" + run.output;
    });
    if (!result)
        return std::nullopt;
    DriverRun run;
    const size_t end = result->find('\n');
    run.status = end == std::string::npos ? -1 : std::atoi(result->substr(0, end).c_str());
    run.output = end == std::string::npos ? *result : result->substr(end + 1);
    return run;
}

// The error boxes the driver printed, in their order.
std::vector<std::string> Boxes(const std::string& output)
{
    std::vector<std::string> boxes;
    for (size_t at = output.find("box: "); at != std::string::npos; at = output.find("box: ", at)) {
        const size_t end = output.find('\n', at);
        boxes.push_back(output.substr(at + 5, end - at - 5));
        at = end;
    }
    return boxes;
}

TEST(ProgramEnd, CancelInTheErrorBoxWritesBothStoresAndEndsWithStatusZero)
{
    test::TempDir dir;
    const DriverRun run = RunDriver("end-on-cancel", dir.Dir());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(test::ReadFile(dir / "Tamberline.cfg").find("Marker=config"), std::string::npos);
    EXPECT_NE(test::ReadFile(dir / "scenario.tlx").find("Marker=scenario"), std::string::npos);
}

TEST(ProgramEnd, ClosingTheMainWindowEndsTheLoopAndWritesTheStores)
{
    // Also while a window that refuses to be closed (the progress window) is on the screen.
    for (const char* mode : {"close-main", "close-main-progress"}) {
        test::TempDir dir;
        const DriverRun run = RunDriver(mode, dir.Dir());
        EXPECT_EQ(run.status, 0) << mode << ": " << run.output;
        EXPECT_NE(test::ReadFile(dir / "Tamberline.cfg").find("Marker=config"), std::string::npos) << mode;
        EXPECT_NE(test::ReadFile(dir / "scenario.tlx").find("Marker=scenario"), std::string::npos) << mode;
    }
}

TEST(ProgramEnd, AScenarioTheEndCannotWriteIsShownNamingItAndEndsWithStatusOne)
{
    // The loop's return and the error box's Cancel, which ends the program at once.
    struct Case {
        const char* mode;
        std::vector<std::string> boxes; // before the end's own
    } cases[] = {{"close-main", {}}, {"end-on-cancel", {"Сбой при создании папки."}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        test::TempDir dir;
        const DriverRun run = RunDriver(c.mode, dir.Dir(), "lost");
        const std::string failure = "Unable to create file \"" + dir.Dir() + "gone/scenario.tlx\"";
        EXPECT_EQ(run.status, 1) << run.output;
        std::vector<std::string> boxes = c.boxes;
        boxes.push_back(failure + ".");
        EXPECT_EQ(Boxes(run.output), boxes) << run.output;
        EXPECT_NE(run.output.find("Tamberline: " + failure + "\n"), std::string::npos) << run.output;
        // A click that comes while the end's box is open runs no handler.
        EXPECT_EQ(run.output.find("a handler ran"), std::string::npos) << run.output;
        // The configuration is still written.
        EXPECT_NE(test::ReadFile(dir / "Tamberline.cfg").find("Marker=config"), std::string::npos);
    }
}

TEST(ProgramEnd, TheEndShowsInOneBoxWhatItCouldNotWriteAndFailsOnlyForTheScenario)
{
    struct Case {
        bool scenarioLost, configLost, configShownBefore;
        const char* box; // the lines of the box: S and C stand for the two failures
        int status;
    } cases[] = {
        {true, false, false, "S", 1},
        {false, true, false, "C", 0},
        {true, true, false, "SC", 1},
        {false, true, true, "", 0},
        {false, false, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        test::ScratchWorld world;
        const auto changedStoreIn = [&world](const std::string& folder, const std::string& name, bool lost) {
            std::filesystem::create_directory(world / folder);
            auto store = std::make_unique<TTeXtruct>(world / (folder + "/" + name));
            store->WriteStr("Marker", "changed");
            if (lost)
                std::filesystem::remove_all(world / folder);
            return store;
        };
        Project = changedStoreIn("scenario", "ep.tlx", c.scenarioLost);
        Cfg = changedStoreIn("config", "Tamberline.cfg", c.configLost);
        ConfigFailureShown = c.configShownBefore;
        // Made line by line: a letter of the scratch folder's random name is no placeholder.
        std::string box;
        for (const char* letter = c.box; *letter; ++letter) {
            if (!box.empty())
                box += '\n';
            box += "Unable to create file \"" +
                   world / (*letter == 'S' ? "scenario/ep.tlx" : "config/Tamberline.cfg") + "\".";
        }
        const int boxes = ErrorBox::Count();
        ErrorBox::AnswerEvery(ErrorBox::Answer::Ok);
        EXPECT_EQ(MainUnitDone(), c.status);
        ErrorBox::AnswerEvery(std::nullopt);
        EXPECT_EQ(ErrorBox::Count(), boxes + (box.empty() ? 0 : 1));
        if (!box.empty()) {
            EXPECT_EQ(ErrorBox::LastMessage(), box);
        }
        EXPECT_EQ(Project, nullptr);
        EXPECT_EQ(Cfg, nullptr);
        EXPECT_EQ(ConfigFailureShown, c.configLost);
    }
}

TEST(ProgramEnd, AConfigurationWriteAnsweredWithCancelIsShownOnceAndTheEndWritesNoSecondBox)
{
    // The end tries the configuration once more and fails again.
    test::TempDir dir;
    const DriverRun run = RunDriver("config-lost", dir.Dir());
    const std::string failure = "Unable to create file \"" + dir.Dir() + "cfg/Tamberline.cfg\"";
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Boxes(run.output), std::vector<std::string>{failure + "."}) << run.output;
    EXPECT_NE(run.output.find("Tamberline: " + failure + "\n"), std::string::npos) << run.output;
}

TEST(ProgramEnd, AConfigurationFailureMetAfterTheLoopWasAskedToEndIsShownByTheEnd)
{
    // As the old-format refusal does: the loop is asked to end, then the command writes the
    // configuration. A box then would return unseen, so the end shows it.
    test::ScratchWorld world;
    std::filesystem::create_directory(world / "config");
    Cfg = std::make_unique<TTeXtruct>(world / "config/Tamberline.cfg");
    std::filesystem::remove_all(world / "config");
    ConfigFailureShown = false;
    const int boxes = ErrorBox::Count();
    ErrorBox::AnswerEvery(ErrorBox::Answer::Ok);
    bool ending = false;
    QTimer::singleShot(0, [&ending] {
        EndEventLoop();
        ending = EventLoopEnding();
        Cfg->WriteStr("Marker", "changed");
        WriteConfigNow();
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(ending);
    EXPECT_FALSE(EventLoopEnding());
    EXPECT_EQ(ErrorBox::Count(), boxes);
    EXPECT_FALSE(ConfigFailureShown);
    EXPECT_EQ(MainUnitDone(), 0);
    ErrorBox::AnswerEvery(std::nullopt);
    EXPECT_EQ(ErrorBox::Count(), boxes + 1);
    EXPECT_EQ(ErrorBox::LastMessage(), "Unable to create file \"" + world / "config/Tamberline.cfg\".");
}

TEST(ProgramEnd, AnEndingSignalWritesBothStoresWithoutABoxAndThenEndsTheProgramByIt)
{
    // In the event loop, in a message window's wait, in an error box's own loop (neither wait
    // goes on), and as the end starts (the signal waits for its writes, then ends it before its
    // box).
    struct Case {
        const char* where;
        int sig;
        const char* sent;      // where the driver says it sent the signal
        const char* goneOn;    // what the driver says where the handler that waited went on
    } cases[] = {{"idle", SIGTERM, "in the event loop", nullptr},
                 {"idle", SIGHUP, "in the event loop", nullptr},
                 {"idle", SIGINT, "in the event loop", nullptr},
                 {"message", SIGHUP, "while a message waits", "the wait returned"},
                 {"box", SIGINT, "while an error box is open", "the box returned"},
                 {"end", SIGTERM, "as the end starts", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + sigabbrev_np(c.sig));
        test::TempDir dir;
        const DriverRun run = RunDriver(std::string("signal ") + c.where, dir.Dir(), std::to_string(c.sig));
        EXPECT_NE(run.output.find("driver: signal " + std::to_string(c.sig) + " " + c.sent + "\n"), std::string::npos)
            << run.output;
        EXPECT_EQ(run.signal, c.sig) << "exit status " << run.status << ": " << run.output;
        EXPECT_NE(test::ReadFile(dir / "Tamberline.cfg").find("Marker=config"), std::string::npos);
        EXPECT_NE(test::ReadFile(dir / "scenario.tlx").find("Marker=scenario"), std::string::npos);
        EXPECT_EQ(Boxes(run.output), std::vector<std::string>{}) << run.output;
        if (c.goneOn) {
            EXPECT_EQ(run.output.find(c.goneOn), std::string::npos) << run.output;
        }
    }
}

TEST(ProgramEnd, AScenarioTheEndCannotWriteAfterASignalIsReportedOnStandardErrorAlone)
{
    for (const char* where : {"idle", "end"}) {
        SCOPED_TRACE(where);
        test::TempDir dir;
        const DriverRun run = RunDriver(std::string("signal ") + where, dir.Dir(), std::to_string(SIGTERM) + " lost");
        const std::string failure = "Unable to create file \"" + dir.Dir() + "gone/scenario.tlx\"";
        EXPECT_EQ(run.signal, SIGTERM) << "exit status " << run.status << ": " << run.output;
        EXPECT_EQ(Boxes(run.output), std::vector<std::string>{}) << run.output;
        EXPECT_NE(run.output.find("Tamberline: " + failure + "\n"), std::string::npos) << run.output;
        EXPECT_NE(test::ReadFile(dir / "Tamberline.cfg").find("Marker=config"), std::string::npos);
    }
}

TEST(ProgramEnd, ASignalDuringABuildEndsItAtItsNextStepKeepingTheOutputWrittenBefore)
{
    test::TempDir dir;
    test::CopyExamplesTo(dir.Path());
    // Three outputs of two segments each; the signal comes once the first is written.
    std::string scenario = "[Root]\nTabIndex=2\nCurrentDestFile=out0.srt\n\n[Rip]\nScript List=out0.srt/out1.srt/out2.srt\n";
    for (const char* name : {"out0.srt", "out1.srt", "out2.srt"})
        scenario += std::string(name) +
                    "=00:00:00,000..00:00:30,000, +00:00:01,200, x1.00000,  \xe8\xe7: ep01_tv.srt/"
                    "00:00:30,000..00:01:00,000, +00:00:04,000, x1.00100,  \xe8\xe7: ep01_tv.srt\n";
    test::WriteFile(dir / "many.tlx", scenario);
    const DriverRun run = RunDriver("signal build", dir.Dir(), std::to_string(SIGTERM));
    EXPECT_EQ(run.signal, SIGTERM) << "exit status " << run.status << ": " << run.output;
    // No temporary file is left beside it.
    EXPECT_EQ(test::ListFolder(dir / "many"), std::vector<std::string>{"out0.ssa"}) << run.output;
    const std::string written = test::ReadFile(dir / "many/out0.ssa");
    EXPECT_NE(written.find("Comment: typed"), std::string::npos);
    EXPECT_NE(written.find("Dialogue:"), std::string::npos);
    // The header set in the window waited in memory; the end wrote it.
    EXPECT_NE(test::ReadFile(dir / "many.tlx").find("SSA Header=[Script Info]{{/n}}Comment: typed"), std::string::npos);
    EXPECT_NE(test::ReadFile(dir / "Tamberline.cfg").find("Marker=config"), std::string::npos);
    EXPECT_EQ(Boxes(run.output), std::vector<std::string>{}) << run.output;
}

TEST(ProgramStart, AConfigurationThatCanNeitherBeReadNorCreatedIsShownAndStopsBeforeAnyWindow)
{
    // A folder that is missing, and one the user cannot write.
    for (const bool folderThere : {false, true}) {
        SCOPED_TRACE(folderThere ? "folder not writable" : "no folder");
        test::TempDir dir;
        std::optional<DriverRun> run;
        if (folderThere) {
            std::filesystem::create_directories(dir / "missing/folder");
            run = RunDriverUnprivileged("bad-config", dir.Dir());
            if (!run)
                GTEST_SKIP() << "running as root, and root's rights could not be dropped";
        } else {
            run = RunDriver("bad-config", dir.Dir());
        }
        const std::string failure = "Unable to create file \"" + dir.Dir() + "missing/folder/Tamberline.cfg\"";
        const std::string why = "the configuration file can neither be read nor created; the program cannot start.";
        const std::string whyShown = "Файл настроек нельзя ни прочитать, ни создать, поэтому программа не запускается.";
        EXPECT_EQ(run->status, 1) << run->output;
        EXPECT_EQ(Boxes(run->output), std::vector<std::string>{failure + ".|" + whyShown}) << run->output;
        EXPECT_NE(run->output.find("Tamberline: " + failure + "\nTamberline: " + why + "\n"), std::string::npos)
            << run->output;
        EXPECT_FALSE(std::filesystem::exists(dir / "reg.xml"));
    }
}

TEST(UserModeEnd, ASuccessfulBuildEndsTheProgramAndLeavesTheBuiltScenarioAlone)
{
    // Typed in other letter case, the listed scenario is built and no other file is made.
    for (const char* typed : {"", "EP01_BD"}) {
        SCOPED_TRACE(typed);
        test::TempDir dir;
        const std::string rip = test::CopyExamplesTo(dir / "rip");
        // Indented lines are not the store's own form, so a rewrite would show.
        const std::string scenario = "   " + test::ReadFile(rip + "ep01_bd.tlx");
        test::WriteFile(rip + "ep01_bd.tlx", scenario);
        test::SetMTime(rip + "ep01_bd.tlx", 1000000000);
        const auto time = std::filesystem::last_write_time(rip + "ep01_bd.tlx");
        const DriverRun run = RunDriver("user build", dir.Dir(), "'" + rip + "ep01_bd.tlx' '" + typed + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(test::ListFolder(rip + "ep01_bd"), std::vector<std::string>{"ep01_bd.ssa"});
        EXPECT_FALSE(std::filesystem::exists(rip + "EP01_BD.tlx"));
        // The build changed nothing in the scenario, so the end left its file alone; the
        // configuration was written.
        EXPECT_EQ(test::ReadFile(rip + "ep01_bd.tlx"), scenario);
        EXPECT_EQ(std::filesystem::last_write_time(rip + "ep01_bd.tlx"), time);
        EXPECT_NE(test::ReadFile(dir / "Tamberline.cfg").find("KillSrtTags=0"), std::string::npos);
    }
}

TEST(UserModeEnd, AReadOnlyConfigurationIsShownOnceAndTheBuildStillWorks)
{
    test::TempDir dir;
    const std::string rip = test::CopyExamplesTo(dir / "rip");
    // Without KillSrtTags, so that the start writes it at once; the end tries again.
    const std::string config = "[Root]\nLastSrtDir=" + rip + "\n";
    test::WriteFile(dir / "Tamberline.cfg", config);
    std::filesystem::permissions(dir / "Tamberline.cfg", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
    for (const std::string& own : {dir.Path(), rip, rip + "ep01_bd.tlx"})
        ASSERT_TRUE(test::HandToUnprivileged(own));
    const std::optional<DriverRun> run = RunDriverUnprivileged("user build", dir.Dir());
    if (!run)
        GTEST_SKIP() << "running as root, and root's rights could not be dropped";
    EXPECT_EQ(run->status, 0) << run->output;
    EXPECT_EQ(Boxes(run->output), std::vector<std::string>{"Unable to create file \"" + dir.Dir() + "Tamberline.cfg\"."})
        << run->output;
    EXPECT_EQ(test::ListFolder(rip + "ep01_bd"), std::vector<std::string>{"ep01_bd.ssa"}) << run->output;
    EXPECT_EQ(test::ReadFile(dir / "Tamberline.cfg"), config);
}

TEST(UserModeEnd, AScenarioNamedRelativeToTheWorkingFolderBuildsAsFromItsFullPath)
{
    std::string expected;
    {
        test::TempDir dir;
        const std::string rip = test::CopyExamplesTo(dir / "rip");
        const DriverRun run = RunDriver("user build", dir.Dir(), "'" + rip + "ep01_bd.tlx'");
        ASSERT_EQ(run.status, 0) << run.output;
        expected = test::ReadFile(rip + "ep01_bd/ep01_bd.ssa");
        ASSERT_FALSE(expected.empty());
    }
    // The working folder, below the scratch folder, and the argument as the user typed it.
    struct Case { const char* from; const char* argument; } cases[] = {
        {"rip", "ep01_bd.tlx"},
        {"rip", "./ep01_bd.tlx"},
        {"", "rip/ep01_bd.tlx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.argument);
        test::TempDir dir;
        const std::string rip = test::CopyExamplesTo(dir / "rip");
        const DriverRun run = RunDriver("user build", dir / c.from, std::string("'") + c.argument + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("message:"), std::string::npos) << run.output;
        const std::string built = rip + "ep01_bd/ep01_bd.ssa";
        EXPECT_EQ(std::filesystem::exists(built) ? test::ReadFile(built) : "(not built)", expected);
    }
}

TEST(UserModeEnd, ClosingOrMinimisingTheUserWindowEndsTheProgram)
{
    for (const char* action : {"user close", "user minimise"}) {
        SCOPED_TRACE(action);
        test::TempDir dir;
        const std::string rip = test::CopyExamplesTo(dir / "rip");
        const DriverRun run = RunDriver(action, dir.Dir(), "'" + rip + "ep01_bd.tlx'");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("did not end"), std::string::npos) << run.output;
        EXPECT_TRUE(std::filesystem::exists(dir / "Tamberline.cfg"));
        // Nothing was built, and the start wrote its file-type record in the working folder.
        EXPECT_FALSE(std::filesystem::exists(rip + "ep01_bd"));
        EXPECT_TRUE(std::filesystem::exists(dir / "reg.xml"));
    }
}

TEST(UserModeEnd, AWritePastTheFileSizeLimitFailsWithItsMessageAndLeavesNoTemporaryFile)
{
    test::TempDir dir;
    const std::string rip = test::CopyExamplesTo(dir / "rip");
    // A source of some 600 kB inside the scenario's first span, so that its output passes a
    // limit that the configuration and the file-type record written at start stay far below.
    std::string source;
    for (int i = 0; i < 3000; ++i) {
        const std::string t = "00:00:" + std::to_string(10 + i / 1000) + "," + std::to_string(100 + i % 900);
        source += std::to_string(i + 1) + "\n" + t + " --> " + t + "\n" + std::string(150, 'x') + "\n\n";
    }
    test::WriteFile(rip + "ep01_tv.srt", source);
    // 256 blocks: 128 kB in sh, 256 kB in bash.
    const DriverRun run = RunDriver("user build", dir.Dir(), "'" + rip + "ep01_bd.tlx'", "ulimit -f 256; ");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("message: СБОРКА ПРЕРВАНА!: File too large\n"), std::string::npos) << run.output;
    EXPECT_EQ(test::ListFolder(rip + "ep01_bd"), std::vector<std::string>{});
}

} // namespace
} // namespace tl
