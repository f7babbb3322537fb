/*
 * Runs BuildScenario end to end: each test writes sources and scenario lists into a Workspace,
 * builds, then checks the files in BD/, the folder listings and the UI calls recorded by
 * BuildRecorder. SuccessCalls and kStopTail give the expected calls of a build that goes through
 * and the last calls of one that stops. Failure cases sit in tables run under SCOPED_TRACE. Builds
 * that could hang run in a child process under an alarm, so a hang fails the check instead of
 * stalling the suite.
 */
#include "retiming/Build.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "BuildRecorder.h"
#include "BuildWorkspace.h"
#include "platform/Exceptions.h"
#include "retiming/SegmentLine.h"
#include "scripts/Script.h"
#include "scripts/TimeText.h"
#include "storage/Keys.h"
#include "storage/TeXtruct.h"
#include "support/ChildProcess.h"
#include "support/TestFiles.h"

namespace tl {
namespace {

using test::Ass;
using test::BuildRecorder;
using test::kEventsTail;
using test::kStopped;
using test::ListFolder;
using test::Phrase;
using test::Srt;
using test::Workspace;
using test::ReadFile;
using test::WriteFile;

// Each test gets a fresh Workspace; table-driven tests that need one folder per case make their
// own inside the loop instead.
class BuildTest : public ::testing::Test {
protected:
    Workspace ws;
};

// The calls of a build that went through, with the progress set after each segment.
std::vector<std::string> SuccessCalls(const std::vector<std::string>& perSegment)
{
    // A build that goes through opens with these three calls whatever the number of outputs, then
    // records each segment's progress call followed by events, and closes with enable, focus and
    // hide progress. For example, SuccessCalls({"progress 0 0"}) gives disable, progress 1 0, show
    // progress, progress 0 0, events, enable, focus, hide progress.
    std::vector<std::string> calls = {"disable", "progress 1 0", "show progress"};
    for (const std::string& p : perSegment) {
        calls.push_back(p);
        calls.push_back("events");
    }
    calls.insert(calls.end(), {"enable", "focus", "hide progress"});
    return calls;
}

// The last eight calls of every build that stops: progress and form hidden, events processed, then
// the one message, after which the form comes back, gets focus, and progress is hidden a second
// time.
const std::vector<std::string> kStopTail = {"hide progress", "hide", "events", "message",
                                            "show", "enable", "focus", "hide progress"};

std::vector<std::string> Tail(const std::vector<std::string>& v, size_t n)
{
    // When the list is shorter than n, the whole list comes back, so the comparison fails on its
    // own instead of making an iterator before begin.
    return n <= v.size() ? std::vector<std::string>(v.end() - n, v.end()) : v;
}

// Chosen around the worked example's segment 60000..120000: "Before" starts 1 ms ahead of T1 and
// "At T2" exactly at T2. Neither reaches the output, so a segment takes starts from T1 up to, but
// not including, T2.
const std::vector<Phrase> kWorkedSource = {
    {59999, 60999, "Before"}, {60000, 62000, "First"}, {90000, 93000, "Second"}, {120000, 121500, "At T2"}};

TEST(BuildNoScenarioTest, OnlyShowsTheHint)
{
    BuildRecorder ui;
    EXPECT_FALSE(BuildScenario(nullptr, false, ui));
    EXPECT_EQ(ui.calls, std::vector<std::string>{"message"});
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].first, "Ась?..");
    EXPECT_EQ(ui.messages[0].second, "Может, стоит сначала загрузить проект или создать новый, нэ?..");
}

TEST_F(BuildTest, WorkedExampleWritesTheMappedPhrasesInTheOutputFolder)
{
    ws.File("ep01.srt", Srt(kWorkedSource));
    ws.Outputs({"ep01_bd.srt"});
    ws.Segments("ep01_bd.srt", {MakeSegmentLine(60000, 120000, -2500, 1.04271L, "ep01.srt")});
    const std::string storeBefore = ws.Scenario().ToBytes();

    EXPECT_TRUE(ws.Build());
    // With T1 = 60000, shift −2500 and scale 1.04271: First starts at T1, so 60000 − 2500 = 57500,
    // and its 2000 ms become 2085.42, cut to 2085, ending at 59585. Second starts 30000 after T1:
    // 30000 × 1.04271 = 31281.3 cut to 31281, so 91281 − 2500 = 88781 (1:28.781), and 3000 ×
    // 1.04271 = 3128.13 cut to 3128 ends it at 91909.
    EXPECT_EQ(ReadFile(ws.Out("ep01_bd.srt")),
              "1\n00:00:57,500 --> 00:00:59,585\nFirst\n\n"
              "2\n00:01:28,781 --> 00:01:31,909\nSecond\n");
    EXPECT_EQ(ListFolder(ws.Out()), std::vector<std::string>{"ep01_bd.srt"});
    EXPECT_EQ(ws.ui.calls, SuccessCalls({"progress 0 0"}));
    EXPECT_TRUE(ws.ui.messages.empty());
    EXPECT_EQ(ws.Scenario().ToBytes(), storeBefore);
}

TEST_F(BuildTest, ThirtyHundredthsScaleTruncatesTheWidenedProduct)
{
    // Ten ms after T1 at scale 0.3: 0.3 has no exact binary form and the product lands just under
    // 3, so truncation gives 2. Start is then 1000 + 2 + 500 = 1502, and the duration 10 × 0.3
    // also gives 2, so the end is 1504; rounding would have given 1503 and 1506.
    ws.File("a.srt", Srt({{1010, 1020, "Ten after T1"}}));
    ws.Outputs({"o.srt"});
    ws.Segments("o.srt", {MakeSegmentLine(1000, 2000, 500, 0.3L, "a.srt")});
    ASSERT_TRUE(ws.Build());
    EXPECT_EQ(ReadFile(ws.Out("o.srt")), "1\n00:00:01,502 --> 00:00:01,504\nTen after T1\n");
}

TEST_F(BuildTest, OverlappingAndOutOfOrderSegmentsGiveTimeOrder)
{
    ws.File("a.srt", Srt({{1000, 1500, "A"}, {5000, 5500, "B"}, {9000, 9500, "C"}}));
    ws.File("b.srt", Srt({{100, 200, "X"}}));
    ws.Outputs({"o.srt"});
    ws.Segments("o.srt", {
        MakeSegmentLine(4000, 10000, 20000, 1, "a.srt"), // B, C moved late, listed first
        MakeSegmentLine(0, 6000, 0, 1, "a.srt"),         // A and B again, overlapping the first
        MakeSegmentLine(0, 1000, 0, 1, "b.srt"),
        MakeSegmentLine(9000, 9000, 0, 1, "a.srt"),      // T2 = T1: takes nothing
        MakeSegmentLine(9500, 9000, 0, 1, "a.srt"),      // T2 < T1: takes nothing
    });
    ASSERT_TRUE(ws.Build());
    // Sorted by start across all segments, with B taken twice and kept twice: X at 100 from b.srt,
    // A at 1000 and B at 5000 from the second segment, then B at 25000 and C at 29000 from the
    // first (5000 and 9000 plus 20000).
    EXPECT_EQ(ReadFile(ws.Out("o.srt")),
              "1\n00:00:00,100 --> 00:00:00,200\nX\n\n"
              "2\n00:00:01,000 --> 00:00:01,500\nA\n\n"
              "3\n00:00:05,000 --> 00:00:05,500\nB\n\n"
              "4\n00:00:25,000 --> 00:00:25,500\nB\n\n"
              "5\n00:00:29,000 --> 00:00:29,500\nC\n");
}

TEST_F(BuildTest, ExistingOutputFolderIsUsedAsItIs)
{
    ws.File("a.srt", Srt({{1000, 2000, "New"}}));
    // A folder made beforehand with an old output and an unrelated file: the build overwrites
    // o.srt and leaves keep.txt as it was.
    std::filesystem::create_directory(ws.Out());
    WriteFile(ws.Out("o.srt"), "old output");
    WriteFile(ws.Out("keep.txt"), "untouched");
    ws.Outputs({"o.srt"});
    ws.Segments("o.srt", {MakeSegmentLine(0, 5000, 0, 1, "a.srt")});
    ASSERT_TRUE(ws.Build());
    EXPECT_EQ(ReadFile(ws.Out("o.srt")), "1\n00:00:01,000 --> 00:00:02,000\nNew\n");
    EXPECT_EQ(ReadFile(ws.Out("keep.txt")), "untouched");
    EXPECT_EQ(ListFolder(ws.Out()), (std::vector<std::string>{"keep.txt", "o.srt"}));
}

// One row per way the build stops. Each case sets up a workspace whose scenario has the
// output A.srt over the source a.srt, then breaks one thing.
TEST(BuildFailureTest, EveryFailureStopsWithItsMessage)
{
    const std::string good = MakeSegmentLine(0, 10000, 0, 1, "a.srt");
    // Overwrites bytes of a copy of good at a fixed offset of the segment line's layout: offset 14
    // starts the hours of T2, and offset 45 is the decimal point of the scale.
    auto withBytes = [&](size_t pos, const std::string& bytes) {
        std::string s = good;
        s.replace(pos, bytes.size(), bytes);
        return s;
    };
    // T1 1000 with shift −2000: the phrase at 1000 maps to 1000 − 2000 = −1000, which is before
    // zero.
    const std::string beforeZero = MakeSegmentLine(1000, 10000, -2000, 1, "a.srt");
    // T2 of 99 hours: a time text the build reads, though printing wraps hours at 60.
    const std::string past32Bits = "00:00:00,000..99:00:00,000, +00:00:00,000, x9.99999,  \xE8\xE7: far.srt";
    // Start and duration each fit 32 bits under it; the phrase's end does not.
    const std::string endPast32Bits = "00:00:00,000..99:00:00,000, +00:00:00,000, x9.99990,  \xE8\xE7: long.srt";

    struct Case {
        const char* name;
        std::function<void(Workspace&)> setup;
        std::function<std::string(const Workspace&)> message;
        // Entries of BD/ after the stop. outputFolderExists is false where the build stops before
        // making the folder, or where a plain file holds its name.
        std::vector<std::string> outputFolder; // what BD/ holds afterwards
        bool outputFolderExists = true;
    };
    const std::vector<Case> cases = {
        {"output list missing", [](Workspace&) {},
         [](const Workspace&) { return std::string("Список выходных SRT пуст!"); }, {}, false},
        {"output list empty",
         [](Workspace& w) { w.File("BD.tlx", "[Rip]\nScript List=\nA.srt=x\n"); },
         [](const Workspace&) { return std::string("Список выходных SRT пуст!"); }, {}, false},
        {"plain file where the output folder goes",
         [&](Workspace& w) {
             // A plain file named BD takes the output folder's place. Making the folder fails with
             // "File exists" even though the segment names an absent source, so the folder is made
             // before any source is opened.
             w.File("BD", "");
             w.Outputs({"A.srt"});
             w.Segments("A.srt", {MakeSegmentLine(0, 1, 0, 1, "missing.srt")});
         },
         [](const Workspace& w) {
             return "Сбой при создании папки \"" + w.dir + "/BD/\". Сообщение об ошибке: \"File exists\"";
         },
         {}, false},
        {"second output without segments",
         [&](Workspace& w) {
             // A.srt is built and written before B.srt is found to have no segments, so A.srt
             // stays in BD/ afterwards.
             w.Outputs({"A.srt", "B.srt"});
             w.Segments("A.srt", {good});
         },
         [](const Workspace&) { return std::string("Не задано ни одного сегмента для файла \"B.srt\"!"); },
         {"A.srt"}},
        {"source missing",
         [](Workspace& w) {
             w.Outputs({"A.srt"});
             w.Segments("A.srt", {MakeSegmentLine(0, 10000, 0, 1, "gone.srt")});
         },
         [](const Workspace& w) { return w.Path("gone.srt") + "\n\rСбой при открытии файла: File not found"; },
         {}},
        {"source of an unsupported kind",
         [](Workspace& w) {
             // The bytes are valid SRT, so the refusal comes from the .txt name alone.
             w.File("notes.txt", "1\n00:00:01,000 --> 00:00:02,000\nx\n");
             w.Outputs({"A.srt"});
             w.Segments("A.srt", {MakeSegmentLine(0, 10000, 0, 1, "notes.txt")});
         },
         [](const Workspace& w) {
             return "Неподдерживаемый формат файла: " + w.Path("notes.txt") +
                    "\n\rПоддерживаются только *.SRT и *.SSA";
         },
         {}},
        {"58-byte line names the scenario folder",
         [](Workspace& w) {
             w.Outputs({"A.srt"});
             // The template alone leaves the source name empty, so the joined path is the scenario
             // folder with its trailing slash, refused as an unsupported kind.
             w.Segments("A.srt", {std::string(kSegmentTemplate)});
         },
         [](const Workspace& w) {
             return "Неподдерживаемый формат файла: " + w.dir + "/" + "\n\rПоддерживаются только *.SRT и *.SSA";
         },
         {}},
        {"malformed source",
         [](Workspace& w) {
             w.File("bad.srt", "1\n00:00:01,000 -> 00:00:02,000\nx\n");
             w.Outputs({"A.srt"});
             w.Segments("A.srt", {MakeSegmentLine(0, 10000, 0, 1, "bad.srt")});
         },
         [](const Workspace& w) { return w.Path("bad.srt") + "\n\rСтрока 2: Неверный формат времени!"; },
         {}},
        {"time field that is no number",
         [&](Workspace& w) {
             w.Outputs({"A.srt"});
             // Turns T2's hours into "0a", which the integer reader refuses with its own message.
             w.Segments("A.srt", {withBytes(14, "0a")});
         },
         [](const Workspace&) { return std::string("\"0a\" is an invalid integer"); }, {}},
        {"scale field that is no number",
         [&](Workspace& w) {
             w.Outputs({"A.srt"});
             // Turns the scale "1.00000" into "1,00000", which the float reader refuses.
             w.Segments("A.srt", {withBytes(45, ",")});
         },
         [](const Workspace&) { return std::string("\"1,00000\" is an invalid float"); }, {}},
        {"output that cannot be written",
         [&](Workspace& w) {
             std::filesystem::create_directories(w.Out("A.srt"));
             w.Outputs({"A.srt"});
             w.Segments("A.srt", {good});
         },
         [](const Workspace& w) {
             // Whatever the writer reports for replacing a folder by a file.
             try {
                 // The expected text comes from the writer itself attempting the same replacement,
                 // so the test does not depend on the system's wording.
                 TSrtScript::CreateNew(w.Out("A.srt"))->Save();
             } catch (const Exception& e) {
                 return e.Message();
             }
             return std::string("(no error)");
         },
         {"A.srt"}},
        {"phrase moved before zero",
         [&](Workspace& w) {
             w.Outputs({"A.srt"});
             w.Segments("A.srt", {beforeZero});
         },
         [&](const Workspace&) {
             return "Сегмент \"" + beforeZero +
                    "\" переносит фразу со стартом 00:00:01,000 за пределы допустимого времени.";
         },
         {}},
        // Sources are read ahead of the mapping; failures still come in the segments' order.
        {"phrase moved before zero, then a source missing",
         [&](Workspace& w) {
             // beforeZero's failure is the one reported, although the later segment's source
             // gone.srt is also absent.
             w.Outputs({"A.srt"});
             w.Segments("A.srt", {beforeZero, MakeSegmentLine(0, 10000, 0, 1, "gone.srt")});
         },
         [&](const Workspace&) {
             return "Сегмент \"" + beforeZero +
                    "\" переносит фразу со стартом 00:00:01,000 за пределы допустимого времени.";
         },
         {}},
        {"a good segment, then a source missing",
         [&](Workspace& w) {
             // The absent source of the second segment is reported ahead of the third segment's
             // move before zero, and the first segment's good mapping leaves no file.
             w.Outputs({"A.srt"});
             w.Segments("A.srt", {good, MakeSegmentLine(0, 10000, 0, 1, "gone.srt"), beforeZero});
         },
         [](const Workspace& w) { return w.Path("gone.srt") + "\n\rСбой при открытии файла: File not found"; },
         {}},
        {"phrase moved past 32 bits",
         [&](Workspace& w) {
             // Hours are not range-checked on reading, so an SRT time can lie beyond 60 hours.
             w.File("far.srt", "1\n83:20:00,000 --> 83:20:01,000\nfar\n");
             w.Outputs({"A.srt"});
             w.Segments("A.srt", {past32Bits});
         },
         [&](const Workspace&) {
             // far.srt's phrase starts at 83:20:00, which is 300000000 ms. With T1 0 and scale
             // 9.99999 it maps to 2999997000, past 2147483647, the largest 32-bit signed value.
             return "Сегмент \"" + past32Bits + "\" переносит фразу со стартом " + MsToSrtTime(300000000) +
                    " за пределы допустимого времени.";
         },
         {}},
        {"phrase ending past 32 bits",
         [&](Workspace& w) {
             w.File("long.srt", "1\n58:20:00,000 --> 61:06:40,000\nlong\n");
             w.Outputs({"A.srt"});
             w.Segments("A.srt", {endPast32Bits});
         },
         [&](const Workspace&) {
             // long.srt runs from 210000000 to 220000000 ms. At scale 9.9999 its start maps to
             // 2099979000 and its 10000000 ms to 99999000, both within 2147483647, but their sum,
             // 2199978000, is not.
             return "Сегмент \"" + endPast32Bits +
                    "\" переносит фразу со стартом 58:20:00,000 за пределы допустимого времени.";
         },
         {}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace w;
        w.File("a.srt", Srt({{1000, 2000, "One"}, {3000, 4000, "Two"}}));
        c.setup(w);
        const std::string expected = c.message(w);
        EXPECT_FALSE(w.Build());
        ASSERT_EQ(w.ui.messages.size(), 1u);
        EXPECT_EQ(w.ui.messages[0].first, kStopped);
        EXPECT_EQ(w.ui.messages[0].second, expected);
        // Every stop ends with the same eight calls and begins with disable, whichever step
        // failed.
        EXPECT_EQ(Tail(w.ui.calls, kStopTail.size()), kStopTail);
        EXPECT_EQ(w.ui.calls.front(), "disable");
        // is_directory is false both when BD/ was never made and when a plain file holds the name.
        EXPECT_EQ(std::filesystem::is_directory(w.Out()), c.outputFolderExists);
        EXPECT_EQ(ListFolder(w.Out()), c.outputFolder);
    }
}

// A source that is no regular file is refused as it opens, with the loader's message: a FIFO
// would block the build in open() for ever, a link to /dev/zero would be read until memory
// runs out. The build runs in a child that an alarm ends, so a hang fails the check.
TEST(BuildSourceTest, NoRegularFileIsRefusedAtOnce)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace w;
        w.File("a.srt", Srt({{1000, 2000, "One"}}));
        // a.srt, listed first, is an ordinary source, so the refusal names ep01.srt alone.
        c.make(w.Path("ep01.srt"));
        w.Outputs({"A.srt"});
        w.Segments("A.srt", {MakeSegmentLine(0, 10000, 0, 1, "a.srt"), MakeSegmentLine(0, 10000, 0, 1, "ep01.srt")});
        // The child runs the build and returns Outcome; the alarm ends it if open() or the read
        // never returns. An empty result means no child could be started.
        const auto result = test::RunInChild([&] { return w.Outcome(); }, test::kHangAlarmSeconds);
        ASSERT_TRUE(result) << "no child process";
        EXPECT_EQ(*result, kStopped + ": " + w.Path("ep01.srt") + "\n\rСбой при открытии файла: Not a regular file");
        // ListFolder gives an empty list both for an empty BD/ and for none at all, so either
        // passes.
        EXPECT_EQ(ListFolder(w.Out()), std::vector<std::string>{});
    }
}

// A rip folder unpacked from an archive may carry a link where an output goes
// (BD/o.srt -> ~/.bashrc). The build replaces the entry by the built file and leaves what the
// link points at as it was.
TEST(BuildOutputEntryTest, ALinkWhereAnOutputGoesIsReplacedNotWrittenThrough)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& entry, const test::TempDir& outside)> make;
    };
    const Case cases[] = {
        {"link to a file outside",
         [](const std::string& e, const test::TempDir& o) { std::filesystem::create_symlink(o / ".bashrc", e); }},
        {"dangling link",
         [](const std::string& e, const test::TempDir& o) { std::filesystem::create_symlink(o / "nowhere", e); }},
        {"plain file", [](const std::string& e, const test::TempDir&) { WriteFile(e, "old output"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir outside;
        WriteFile(outside / ".bashrc", "export PATH\n");
        Workspace w;
        w.File("a.srt", Srt({{1000, 2000, "One"}}));
        std::filesystem::create_directory(w.Out());
        // The entry o.srt exists before the build: a link to the outside file, a link to a path
        // that does not exist, or an old plain file.
        c.make(w.Out("o.srt"), outside);
        w.Outputs({"o.srt"});
        w.Segments("o.srt", {MakeSegmentLine(0, 5000, 0, 1, "a.srt")});
        ASSERT_TRUE(w.Build()) << (w.ui.messages.empty() ? "" : w.ui.messages[0].second);

        struct stat st {};
        // lstat, not stat, so the entry itself is examined: a regular file here means the link was
        // replaced rather than followed.
        ASSERT_EQ(::lstat(w.Out("o.srt").c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(ReadFile(w.Out("o.srt")), "1\n00:00:01,000 --> 00:00:02,000\nOne\n");
        EXPECT_EQ(ListFolder(w.Out()), std::vector<std::string>{"o.srt"});
        // The file the link pointed at keeps its text, and the dangling link's target was not
        // created in the outside folder.
        EXPECT_EQ(ReadFile(outside / ".bashrc"), "export PATH\n");
        EXPECT_EQ(ListFolder(outside.Path()), std::vector<std::string>{".bashrc"});
    }
}

// Ten hours and more print with two hour digits, and the program reads its own output back.
TEST_F(BuildTest, SsaOutputPastTenHoursReadsBack)
{
    ws.File("s.ass", Ass("late", {"Dialogue: 0,9:59:58.00,10:00:02.50,Default,,0,0,0,,Across ten",
                                  "Dialogue: 0,00:00:01.00,00:00:02.00,Default,,0,0,0,,Early"}));
    ws.Outputs({"o.srt"});
    // The segment runs from 0 to ten hours with a one-hour shift: 9:59:58.00 starts inside it and
    // becomes 10:59:58.00, and Early becomes 1:00:01.00.
    ws.Segments("o.srt", {MakeSegmentLine(0, 36000000, 3600000, 1, "s.ass")});
    ASSERT_TRUE(ws.Build()) << (ws.ui.messages.empty() ? "" : ws.ui.messages[0].second);
    const std::string out = ReadFile(ws.Out("o.ssa"));
    EXPECT_NE(out.find("Dialogue: 0,10:59:58.00,11:00:02.50,Default,"), std::string::npos) << out;

    // Reading the output back lists Early first at 3601000 ms, then the late phrase at 39598000 ms
    // lasting 4500 ms, so the two-digit hours parse as written.
    const auto again = TSrtScript::Create(ws.Out("o.ssa"));
    ASSERT_EQ(again->Count(), 2);
    EXPECT_EQ(LineStart(again->Get(0)), 3601000);
    EXPECT_EQ(LineStart(again->Get(1)), 39598000);
    EXPECT_EQ(LineDuration(again->Get(1)), 4500);
}

TEST_F(BuildTest, ErrorInTheSecondSegmentLeavesNoFileOfThatOutput)
{
    ws.File("a.srt", Srt({{1000, 2000, "One"}}));
    ws.Outputs({"A.srt", "B.srt", "C.srt"});
    ws.Segments("A.srt", {MakeSegmentLine(0, 5000, 0, 1, "a.srt")});
    ws.Segments("B.srt", {MakeSegmentLine(0, 5000, 0, 1, "a.srt"), MakeSegmentLine(0, 5000, 0, 1, "gone.srt")});
    ws.Segments("C.srt", {MakeSegmentLine(0, 5000, 0, 1, "a.srt")});
    EXPECT_FALSE(ws.Build());
    // A.srt was written before B.srt's second segment failed; B.srt and C.srt leave no file.
    EXPECT_EQ(ListFolder(ws.Out()), std::vector<std::string>{"A.srt"});
    EXPECT_EQ(ReadFile(ws.Out("A.srt")), "1\n00:00:01,000 --> 00:00:02,000\nOne\n");
    // "progress 2 0" and "progress 2 1" follow A's segment and B's first segment; the failing
    // segment gets no progress call before the stop tail.
    std::vector<std::string> expected = {"disable", "progress 1 0", "show progress",
                                         "progress 2 0", "events", "progress 2 1", "events"};
    expected.insert(expected.end(), kStopTail.begin(), kStopTail.end());
    EXPECT_EQ(ws.ui.calls, expected);
}

TEST_F(BuildTest, NamesCannotLeaveTheScenarioFolders)
{
    // The store splits list values at "/": a segment naming "sub/x.srt" is stored as one value
    // and read back as two lines, the first naming "sub".
    std::filesystem::create_directory(ws.Path("sub"));
    ws.File("sub/x.srt", Srt({{1000, 2000, "Inside sub"}}));
    ws.Outputs({"A.srt"});
    ws.Segments("A.srt", {MakeSegmentLine(0, 5000, 0, 1, "sub/x.srt")});
    TStringList stored;
    ws.Scenario().ReadList(keys::SegmentsPath("A.srt"), stored);
    ASSERT_EQ(stored.Count(), 2);
    EXPECT_EQ(SegmentSource(stored[0]), "sub");
    EXPECT_EQ(stored[1], "x.srt");

    // The build reads the first stored line, whose source is the folder sub, and stops on it as an
    // unsupported kind. BD/ is made but left empty, and sub/x.srt is untouched.
    EXPECT_FALSE(ws.Build());
    ASSERT_EQ(ws.ui.messages.size(), 1u);
    EXPECT_EQ(ws.ui.messages[0].second,
              "Неподдерживаемый формат файла: " + ws.Path("sub") + "\n\rПоддерживаются только *.SRT и *.SSA");
    EXPECT_EQ(ListFolder(ws.dir), (std::vector<std::string>{"BD", "BD.tlx", "sub"}));
    EXPECT_EQ(ListFolder(ws.Out()), std::vector<std::string>{});
    EXPECT_EQ(ListFolder(ws.Path("sub")), std::vector<std::string>{"x.srt"});

    // An output name with "/" splits the same way: "../A.srt" becomes ".." and "A.srt".
    ws.Outputs({"../A.srt"});
    TStringList names;
    ws.Scenario().ReadList(keys::ScriptList, names);
    EXPECT_EQ(names.Items(), (std::vector<std::string>{"..", "A.srt"}));
}

TEST(BuildOutputFolderTest, ScenarioNameOfDotsNeverPointsAtTheSourceFolders)
{
    // Cutting the extension off these names would leave "", "." or "..": the output a.srt would
    // then replace the source a.srt, or land in the folder above.
    for (const std::string name : {".tlx", "..tlx", "...tlx"}) {
        SCOPED_TRACE(name);
        test::TempDir top;
        const std::string sub = top / "sub";
        std::filesystem::create_directory(sub);
        const std::string source = Srt({{1000, 2000, "Source"}});
        WriteFile(sub + "/a.srt", source);
        TTeXtruct project(sub + "/" + name);
        project.WriteList(keys::ScriptList, std::vector<std::string>{"a.srt"});
        project.WriteList(keys::SegmentsPath("a.srt"),
                          std::vector<std::string>{MakeSegmentLine(0, 5000, 7000, 1, "a.srt")});
        BuildRecorder ui;
        EXPECT_FALSE(BuildScenario(&project, false, ui));
        ASSERT_EQ(ui.messages.size(), 1u);
        // For these names the output folder is the scenario file's own path plus a slash. That
        // path exists as a file, so making the folder fails with "File exists" before anything is
        // read or written.
        EXPECT_EQ(ui.messages[0].second, "Сбой при создании папки \"" + sub + "/" + name +
                                             "/\". Сообщение об ошибке: \"File exists\"");
        EXPECT_EQ(ReadFile(sub + "/a.srt"), source);
        EXPECT_EQ(ListFolder(sub), (std::vector<std::string>{name, "a.srt"}));
        EXPECT_EQ(ListFolder(top.Path()), std::vector<std::string>{"sub"});
    }
}

TEST_F(BuildTest, ProgressForOneTwoAndThreeOutputFiles)
{
    ws.File("a.srt", Srt({{1000, 2000, "One"}}));
    const std::string seg = MakeSegmentLine(0, 5000, 0, 1, "a.srt");
    struct Case {
        std::vector<std::string> outputs;
        std::vector<std::string> perSegment;
    };
    // Per-segment progress is (number of outputs − 1, index of the current output), one call per
    // segment; each output here has two segments.
    const Case cases[] = {
        {{"A.srt"}, {"progress 0 0", "progress 0 0"}},
        {{"A.srt", "B.srt"}, {"progress 1 0", "progress 1 0", "progress 1 1", "progress 1 1"}},
        {{"A.srt", "B.srt", "C.srt"},
         {"progress 2 0", "progress 2 0", "progress 2 1", "progress 2 1", "progress 2 2", "progress 2 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outputs.size());
        // A fresh recorder, since the same Workspace runs all three builds and their calls would
        // otherwise pile up.
        ws.ui = BuildRecorder();
        ws.Outputs(c.outputs);
        for (const std::string& o : c.outputs)
            ws.Segments(o, {seg, seg});
        EXPECT_TRUE(ws.Build());
        EXPECT_EQ(ws.ui.calls, SuccessCalls(c.perSegment));
        // BD/ is not cleared between cases; the listing still matches because each case's outputs
        // extend the previous case's.
        EXPECT_EQ(ListFolder(ws.Out()), c.outputs);
    }
}

TEST_F(BuildTest, HeaderComesFromTheFirstSourceThatHasOne)
{
    ws.File("a.srt", Srt({{1000, 2000, "Plain"}}));
    ws.File("s1.ass", Ass("first", {"Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,Sign one"}));
    ws.File("s2.ass", Ass("second", {"Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,Sign two"}));
    ws.Outputs({"o.srt"});
    // a.srt has no header, so the header comes from s1.ass, the first SSA source listed; s2.ass's
    // phrases still go in, but its header does not.
    ws.Segments("o.srt", {MakeSegmentLine(0, 9000, 0, 1, "a.srt"), MakeSegmentLine(0, 9000, 0, 1, "s1.ass"),
                          MakeSegmentLine(0, 9000, 0, 1, "s2.ass")});
    ASSERT_TRUE(ws.Build());
    // A header makes the output SSA, so o.srt is written as o.ssa.
    EXPECT_EQ(ListFolder(ws.Out()), std::vector<std::string>{"o.ssa"});
    const std::string firstHeader = TSrtScript::Create(ws.Path("s1.ass"))->FHeader;
    const std::string out = ReadFile(ws.Out("o.ssa"));
    EXPECT_EQ(out.substr(0, firstHeader.size() + 1), firstHeader + "\n");
    EXPECT_EQ(out.find("Title: second"), std::string::npos);
    EXPECT_NE(out.find("Sign two"), std::string::npos);
    EXPECT_NE(out.find(",Plain"), std::string::npos);
}

TEST_F(BuildTest, ScenarioHeaderAndPlainSrtChoice)
{
    ws.File("a.srt", Srt({{1000, 2000, "Plain"}}));
    ws.File("s.ass", Ass("source", {"Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,Sign"}));
    // The expected form of the header lines stored below: CRLF between lines, and the surrounding
    // blank lines gone.
    const std::string scenarioHeader = "[Script Info]\r\nTitle: ep01\r\n\r\n[V4 Styles]\r\nStyle: Default,Arial,20";
    struct Case {
        const char* name;
        std::vector<std::string> sources;
        bool scenarioHeader;
        bool pureSrt;
        std::string file;
        std::string header; // empty: SRT
    };
    const Case cases[] = {
        {"all SRT, no scenario header", {"a.srt"}, false, false, "o.srt", ""},
        {"scenario header with all-SRT sources", {"a.srt"}, true, false, "o.ssa", scenarioHeader + kEventsTail},
        {"scenario header over the source header", {"a.srt", "s.ass"}, true, false, "o.ssa",
         scenarioHeader + kEventsTail},
        {"plain SRT over the scenario header", {"a.srt"}, true, true, "o.srt", ""},
        {"plain SRT over both", {"s.ass", "a.srt"}, true, true, "o.srt", ""},
        {"plain SRT over a source header", {"s.ass"}, false, true, "o.srt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, since the file written moves between o.srt and o.ssa and the
        // listing must hold only this case's file.
        std::filesystem::remove_all(ws.Out());
        ws.Outputs({"o.srt"});
        std::vector<std::string> segs;
        for (const std::string& s : c.sources)
            segs.push_back(MakeSegmentLine(0, 9000, 0, 1, s));
        ws.Segments("o.srt", segs);
        // Stored with blank lines around it: the build reads it trimmed.
        if (c.scenarioHeader)
            ws.Header({"", "[Script Info]", "Title: ep01", "", "[V4 Styles]", "Style: Default,Arial,20", " "});
        else
            ws.Header({});
        ASSERT_TRUE(ws.Build(c.pureSrt));
        EXPECT_EQ(ListFolder(ws.Out()), std::vector<std::string>{c.file});
        const std::string out = ReadFile(ws.Out(c.file));
        if (c.header.empty()) {
            EXPECT_EQ(out.substr(0, 2), "1\n");
        } else {
            EXPECT_EQ(out.substr(0, c.header.size() + 1), c.header + "\n");
            EXPECT_EQ(out.find("Title: source"), std::string::npos);
        }
    }
}

// Real files: an SRT source (MIT, go-astisub) and Aegisub's ASS test script (BSD).
TEST_F(BuildTest, BuildsFromRealSourceFiles)
{
    if (!test::CorpusHas({"srt/astisub_example-in-styled.srt", "ass/aegisub_ass-format-tests.ass"}))
        GTEST_SKIP() << test::CorpusAbsent();
    const std::string srt = test::CorpusDir() + "/srt/astisub_example-in-styled.srt";
    const std::string ass = test::CorpusDir() + "/ass/aegisub_ass-format-tests.ass";
    std::filesystem::copy_file(srt, ws.Path("tv.srt"));
    std::filesystem::copy_file(ass, ws.Path("signs.ass"));
    const auto tv = TSrtScript::Create(ws.Path("tv.srt"));
    const auto signs = TSrtScript::Create(ws.Path("signs.ass"));
    ASSERT_GT(tv->Count(), 2);
    ASSERT_GT(signs->Count(), 2);

    // Every phrase of the SRT source moved 1.2 s later, every sign stretched by 1.001.
    ws.Outputs({"ep_bd.srt", "ep_bd_plain.srt"});
    const std::vector<std::string> segs = {MakeSegmentLine(0, 36000000, 1200, 1, "tv.srt"),
                                           MakeSegmentLine(0, 36000000, 0, 1.001L, "signs.ass")};
    ws.Segments("ep_bd.srt", segs);
    ws.Segments("ep_bd_plain.srt", {segs[0]});
    ASSERT_TRUE(ws.Build()) << (ws.ui.messages.empty() ? "" : ws.ui.messages[0].second);
    EXPECT_EQ(ListFolder(ws.Out()), (std::vector<std::string>{"ep_bd.ssa", "ep_bd_plain.srt"}));

    const auto built = TSrtScript::Create(ws.Out("ep_bd.ssa"));
    // signs.ass is the only SSA source, so its header becomes the output's.
    EXPECT_EQ(built->FHeader, signs->FHeader);
    // Both segments span 0 to ten hours, and the test expects every phrase of both sources to be
    // taken exactly once.
    EXPECT_EQ(built->Count(), tv->Count() + signs->Count());
    for (int i = 1; i < built->Count(); ++i)
        EXPECT_LE(LineStart((*built)[i - 1]), LineStart((*built)[i]));

    const auto plain = TSrtScript::Create(ws.Out("ep_bd_plain.srt"));
    ASSERT_EQ(plain->Count(), tv->Count());
    // The output is in time order, so it is compared with a sorted copy of the source, each phrase
    // 1200 ms later and just as long.
    TSrtScript sortedTv = *tv;
    sortedTv.Sort();
    for (int i = 0; i < plain->Count(); ++i) {
        EXPECT_EQ(LineStart((*plain)[i]), LineStart(sortedTv[i]) + 1200);
        EXPECT_EQ(LineDuration((*plain)[i]), LineDuration(sortedTv[i]));
    }
}

} // namespace
} // namespace tl
