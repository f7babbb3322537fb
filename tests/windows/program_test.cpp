// The ways the program ends, run as a child process: exit status and the files written.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "QtEnvironment.h"
#include "support/TestFiles.h"

namespace tl {
namespace {

struct DriverRun {
    int status = -1;
    std::string output; // standard output and standard error
};

// `shell` runs before the driver in the same shell (a limit set with ulimit, for instance).
DriverRun RunDriver(const std::string& mode, const std::string& dir, const std::string& more = {},
                    const std::string& shell = {})
{
    const std::string command = shell + "QT_QPA_PLATFORM=offscreen '" + std::string(TAMBERLINE_TEST_DRIVER) +
                                "' " + mode + " '" + dir + "' " + more + " 2>&1";
    DriverRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 512> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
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

TEST(ProgramStart, AConfigurationThatCanNeitherBeReadNorCreatedStopsBeforeAnyWindow)
{
    test::TempDir dir;
    const DriverRun run = RunDriver("bad-config", dir.Dir());
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("Unable to create file"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("configuration"), std::string::npos) << run.output;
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
