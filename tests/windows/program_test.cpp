// The ways the program ends, run as a child process: exit status and the files written.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/TestFiles.h"

namespace tl {
namespace {

struct DriverRun {
    int status = -1;
    std::string output; // standard output and standard error
};

DriverRun RunDriver(const std::string& mode, const std::string& dir)
{
    const std::string command = "QT_QPA_PLATFORM=offscreen '" + std::string(TAMBERLINE_TEST_DRIVER) +
                                "' " + mode + " '" + dir + "' 2>&1";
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

} // namespace
} // namespace tl
