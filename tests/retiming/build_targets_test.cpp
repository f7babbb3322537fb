// Where a build's outputs go and what it reads, at the edges a hand-edited scenario, an
// unpacked archive or a second build can bring: outputs that would be one file, an output over
// a source, two builds at once, a source without end.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BuildWorkspace.h"
#include "platform/TextFile.h"
#include "retiming/SegmentLine.h"
#include "support/AddressSpace.h"
#include "support/ChildProcess.h"

namespace tl {
namespace {

using test::kStopped;
using test::ListFolder;
using test::ReadFile;
using test::Srt;
using test::Workspace;
namespace fs = std::filesystem;

const std::string kSource = Srt({{1000, 2000, "One"}, {3000, 4000, "Two"}});

// Each case starts from a folder with the scenario BD.tlx and the source a.srt, then lists its
// outputs. Nothing may be written: no output folder is made where there was none, and the
// folder, the source and the scenario stay as they were.
TEST(BuildTargetsTest, OutputsThatWouldMeetOrReplaceAReadFileAreRefusedBeforeAnyIsWritten)
{
    const std::string a = MakeSegmentLine(0, 10000, 0, 1, "a.srt");
    const std::string s = MakeSegmentLine(0, 10000, 0, 1, "s.ass");
    struct Case {
        const char* name;
        std::function<void(Workspace&)> setup;
        std::function<std::string(const Workspace&)> message;
    };
    const auto twoOutputs = [](Workspace& w, const std::string& first, const std::string& second) {
        w.Outputs({"x.srt", "x.txt"});
        w.Segments("x.srt", {first});
        w.Segments("x.txt", {second});
    };
    const auto sameFile = [](const std::string& first, const std::string& second, const std::string& file) {
        return [=](const Workspace& w) {
            return kStopped + ": Выходные файлы \"" + first + "\" и \"" + second +
                   "\" попадают в один и тот же файл \"" + w.Out(file) + "\"!";
        };
    };
    const Case cases[] = {
        // The store's keys ignore ASCII case: both entries would get the segments of one key.
        {"alike but for ASCII case",
         [&](Workspace& w) {
             w.Outputs({"X.srt", "x.srt"});
             w.Segments("X.srt", {a});
         },
         sameFile("X.srt", "x.srt", "x.srt")},
        {"x.srt and x.txt under the scenario's SSA header",
         [&](Workspace& w) {
             twoOutputs(w, a, a);
             w.Header({"[Script Info]", "Title: ep01"});
         },
         sameFile("x.srt", "x.txt", "x.ssa")},
        {"x.srt and x.txt, each with the header of an SSA source",
         [&](Workspace& w) { twoOutputs(w, s, s); },
         sameFile("x.srt", "x.txt", "x.ssa")},
        {"x.srt and x.txt, the second from an empty SSA source, which gives no header",
         [&](Workspace& w) {
             w.File("s.ass", "");
             twoOutputs(w, a, s);
         },
         sameFile("x.srt", "x.txt", "x.srt")},
        // An archive can carry the output folder as a link to the scenario's own folder.
        {"the output folder a link to the scenario's folder, an output named like its source",
         [&](Workspace& w) {
             fs::create_directory_symlink(".", w.Path("BD"));
             w.Outputs({"o.srt", "a.srt"});
             w.Segments("o.srt", {a});
             w.Segments("a.srt", {a});
         },
         [](const Workspace& w) {
             return kStopped + ": Выходной файл \"" + w.Out("a.srt") + "\" заменил бы исходный файл \"" +
                    w.Path("a.srt") + "\"!";
         }},
        {"a source behind a link, the output folder a link to where it points",
         [&](Workspace& w) {
             fs::create_directory(w.Path("store"));
             w.File("store/real.srt", kSource);
             fs::create_symlink("store/real.srt", w.Path("b.srt"));
             fs::create_directory_symlink("store", w.Path("BD"));
             w.Outputs({"real.srt"});
             w.Segments("real.srt", {MakeSegmentLine(0, 10000, 0, 1, "b.srt")});
         },
         [](const Workspace& w) {
             return kStopped + ": Выходной файл \"" + w.Out("real.srt") + "\" заменил бы исходный файл \"" +
                    w.Path("b.srt") + "\"!";
         }},
        {"a scenario named like an output, the output folder a link to its folder",
         [&](Workspace& w) {
             w.project = std::make_unique<TTeXtruct>(w.Path("BD.srt"));
             fs::create_directory_symlink(".", w.Path("BD"));
             w.Outputs({"BD.srt"});
             w.Segments("BD.srt", {a});
         },
         [](const Workspace& w) {
             return kStopped + ": Выходной файл \"" + w.Out("BD.srt") + "\" заменил бы файл сценария \"" +
                    w.Path("BD.srt") + "\"!";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace w;
        w.File("a.srt", kSource);
        w.File("s.ass", test::Ass("source", {"Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,One"}));
        c.setup(w);
        w.Scenario().Flush();
        const std::string scenario = ReadFile(w.Scenario().FileName());
        const std::vector<std::string> before = ListFolder(w.dir);

        EXPECT_EQ(w.Outcome(), c.message(w));
        EXPECT_EQ(ListFolder(w.dir), before);
        EXPECT_EQ(ReadFile(w.Path("a.srt")), kSource);
        EXPECT_EQ(ReadFile(w.Scenario().FileName()), scenario);
        if (fs::exists(w.Path("store"))) {
            EXPECT_EQ(ReadFile(w.Path("store/real.srt")), kSource);
        }
    }
}

// Final names decide, not the names as listed: one stem can give an SRT and an SSA output.
TEST(BuildTargetsTest, OutputsOfOneStemThatEndInTwoFilesAreBuilt)
{
    Workspace w;
    w.File("a.srt", kSource);
    w.File("s.ass", test::Ass("source", {"Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,One"}));
    w.Outputs({"x.srt", "x.txt"});
    w.Segments("x.srt", {MakeSegmentLine(0, 10000, 0, 1, "a.srt")});
    w.Segments("x.txt", {MakeSegmentLine(0, 10000, 0, 1, "s.ass")});
    EXPECT_EQ(w.Outcome(), "built");
    EXPECT_EQ(ListFolder(w.Out()), (std::vector<std::string>{"x.srt", "x.ssa"}));
}

// Two builds of one scenario started together (two windows, a script) race on making the
// output folder; the one that finds it made by the other just then goes on. Each round starts
// two children at one signal on a new output folder.
TEST(BuildTargetsTest, TwoBuildsStartedTogetherBothGoThrough)
{
    Workspace w;
    w.File("a.srt", kSource);
    w.Outputs({"A.srt"});
    w.Segments("A.srt", {MakeSegmentLine(0, 10000, 0, 1, "a.srt")});
    int failed = 0;
    std::string failure;
    for (int round = 0; round < 300; ++round) {
        fs::remove_all(w.Out());
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        const auto build = [&]() -> std::string {
            ::close(go[1]);
            char c;
            (void)!::read(go[0], &c, 1); // returns when the parent closes its end
            const std::string outcome = w.Outcome();
            return outcome == "built" ? "" : outcome;
        };
        const test::Child children[] = {test::StartChild(build, test::kHangAlarmSeconds),
                                        test::StartChild(build, test::kHangAlarmSeconds)};
        ::close(go[0]);
        ::close(go[1]); // both start
        for (const test::Child& child : children) {
            const auto result = test::FinishChild(child);
            if (!result || !result->empty()) {
                ++failed;
                failure = result.value_or("no child process");
            }
        }
    }
    EXPECT_EQ(failed, 0) << failure;
    EXPECT_EQ(ReadFile(w.Out("A.srt")), "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n"
                                        "2\n00:00:03,000 --> 00:00:04,000\nTwo\n");
}

// A source linked to a regular file that never ends is read up to the limit and refused with
// the loader's message naming it; where memory runs out first, the message names it too, in
// words. Each build runs in a child under an address-space limit that the old read without end
// would have run into, and under a limit of processor time.
TEST(BuildSourceTest, ASourceWithoutEndIsRefusedWithItsName)
{
    if (!std::ifstream("/proc/self/pagemap"))
        GTEST_SKIP() << "/proc/self/pagemap cannot be read here";
    struct Case {
        const char* name;
        uint64_t room; // address space the child may take beyond what it holds
        const char* reason;
    };
    const Case cases[] = {
        {"room for the limit", uint64_t{6} << 30, "File too large"},
        {"less room than the limit", uint64_t{256} << 20, "Out of memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sanitizer's shadow memory takes terabytes of address space: no limit can be set.
        if (test::kAddressSanitizer && c.room < kMaxReadBytes * 2) {
            std::cout << "[ SKIPPED  ] " << c.name << ": no address-space limit under AddressSanitizer\n";
            continue;
        }
        Workspace w;
        w.File("a.srt", kSource);
        // The SSA reader looks for its events section to the end, whatever the bytes are.
        fs::create_symlink("/proc/self/pagemap", w.Path("ep01.ass"));
        w.Outputs({"A.srt"});
        w.Segments("A.srt", {MakeSegmentLine(0, 10000, 0, 1, "a.srt"), MakeSegmentLine(0, 10000, 0, 1, "ep01.ass")});
        const auto result = test::RunWithRoom(
            c.room, [&] { return w.Outcome(); },
            // A gigabyte read, which takes a while under the sanitizers; a read without end
            // still fails here instead of stalling the suite, on a loaded machine as on an
            // idle one, since only the child's own processor time counts.
            300);
        ASSERT_TRUE(result) << "no child process";
        EXPECT_EQ(*result, kStopped + ": " + w.Path("ep01.ass") + "\n\rСбой при открытии файла: " + c.reason);
        EXPECT_EQ(ListFolder(w.Out()), std::vector<std::string>{});
    }
}

} // namespace
} // namespace tl
