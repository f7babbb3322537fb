// The build reads each source once and keeps the mapped phrases as records; its output must
// stay what a build gives that reads the source of every segment anew into a script of
// internal lines, sorts that script as a string list and writes it.
#include "retiming/Build.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BuildRecorder.h"
#include "retiming/SegmentLine.h"
#include "retiming/SegmentMapping.h"
#include "scripts/Script.h"
#include "scripts/ScriptLine.h"
#include "scripts/TimeText.h"
#include "storage/Keys.h"
#include "storage/TeXtruct.h"
#include "support/TestFiles.h"

namespace tl {
namespace {

using test::ReadFile;
using test::WriteFile;

// The same output made segment by segment: each source read anew, every mapped phrase an
// internal line, the string list's sort, the writer of internal lines.
std::string BuiltSegmentBySegment(const std::string& folder, const std::vector<std::string>& segments,
                                  bool pureSrt)
{
    auto output = TSrtScript::CreateNew(folder + "unused");
    for (const std::string& line : segments) {
        const auto source = TSrtScript::Create(folder + std::string(SegmentSource(line)));
        if (output->FHeader.empty())
            output->FHeader = source->FHeader;
        const SegmentValues v = ReadSegmentValues(line);
        const SegmentMapping seg = MappingOf(v.t1, v.t2, v.shift, v.scale);
        for (int i = 0; i < source->Count(); ++i) {
            const std::string_view phrase = source->Get(i);
            if (!SegmentTakes(seg, LineStart(phrase)))
                continue;
            MappedPhrase mapped;
            EXPECT_TRUE(MapPhrase(seg, LineStart(phrase), LineDuration(phrase), mapped));
            output->Add(MakeScriptLine(mapped.start, mapped.duration, LineFields(phrase)));
        }
    }
    if (pureSrt)
        output->FHeader.clear();
    output->Sort();
    return output->FHeader.empty() ? FormatSrtFile(*output) : FormatSsaFile(output->FHeader, *output);
}

// Phrases on few distinct times, so that many tie on start and duration and are told apart only
// by texts that differ in letter case (ASCII and cp1251) or not at all; in shuffled order.
std::vector<std::string> TiedEvents(int count, unsigned seed)
{
    static const char* const kTexts[] = {"hello", "HELLO", "Hello", "\xC0\xC1", "\xE0\xE1", "\xE0\xC1",
                                         "a, b", "A, B", "line\\Nbreak", "<i>it</i>", "same", "same"};
    std::mt19937 random(seed);
    std::vector<std::string> events;
    for (int i = 0; i < count; ++i) {
        const int32_t start = 1000 * static_cast<int32_t>(random() % 6);
        const int32_t end = start + 500 * static_cast<int32_t>(1 + random() % 2);
        events.push_back("Dialogue: " + std::to_string(random() % 2) + "," + MsToSsaTime(start) + "," +
                         MsToSsaTime(end) + ",Default,,0,0,0,," + kTexts[random() % 12]);
    }
    return events;
}

std::string Ass(const std::vector<std::string>& events)
{
    std::string s = "[Script Info]\nTitle: tied\n\n[Events]\n"
                    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    for (const std::string& e : events)
        s += e + "\n";
    return s;
}

std::string Srt(int count, unsigned seed)
{
    static const char* const kTexts[] = {"one", "ONE", "two\nlines", "<b>bold</b>", "One"};
    std::mt19937 random(seed);
    std::string s;
    for (int i = 0; i < count; ++i) {
        const int32_t start = 1000 * static_cast<int32_t>(random() % 6);
        s += std::to_string(i + 1) + "\n" + MsToSrtTime(start) + " --> " + MsToSrtTime(start + 500) +
             "\n" + kTexts[random() % 5] + "\n\n";
    }
    return s;
}

class BuildSourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(folder / "a.ass", Ass(TiedEvents(300, 1)));
        WriteFile(folder / "b.ass", Ass(TiedEvents(200, 2)));
        WriteFile(folder / "c.srt", Srt(150, 3));
    }

    std::string Folder() const { return folder.Dir(); }

    test::TempDir folder;
    TTeXtruct project{folder / "BD.tlx"};
    test::BuildRecorder ui;
};

TEST_F(BuildSourcesTest, SharedSourcesGiveTheOutputOfTheBuildSegmentBySegment)
{
    // Segments overlap (a phrase taken twice), come out of time order, name one source several
    // times within an output and across outputs, and scale by other than 1.
    const std::vector<std::pair<std::string, std::vector<std::string>>> outputs = {
        {"A.srt", {MakeSegmentLine(0, 3000, 1500, 1, "a.ass"), MakeSegmentLine(2000, 6000, -500, 1.5L, "a.ass"),
                   MakeSegmentLine(0, 6000, 250, 1, "c.srt"), MakeSegmentLine(1000, 4000, 0, 0.5L, "a.ass")}},
        {"B.srt", {MakeSegmentLine(3000, 6000, 0, 1, "b.ass"), MakeSegmentLine(0, 3000, 9000, 1.001L, "a.ass"),
                   MakeSegmentLine(0, 6000, 0, 1, "b.ass")}},
        {"C.srt", {MakeSegmentLine(0, 6000, 700, 1, "c.srt"), MakeSegmentLine(0, 6000, 0, 2, "c.srt")}},
    };
    std::vector<std::string> names;
    for (const auto& [name, segments] : outputs) {
        names.push_back(name);
        project.WriteList(keys::SegmentsPath(name), segments);
    }
    project.WriteList(keys::ScriptList, names);

    for (const bool pureSrt : {false, true}) {
        SCOPED_TRACE(pureSrt ? "plain SRT" : "headers of the sources");
        ASSERT_TRUE(BuildScenario(&project, pureSrt, ui));
        for (const auto& [name, segments] : outputs) {
            SCOPED_TRACE(name);
            const std::string expected = BuiltSegmentBySegment(Folder(), segments, pureSrt);
            const bool ssa = !pureSrt && name != "C.srt"; // C.srt has only the SRT source
            const std::string written = Folder() + "BD/" + name.substr(0, 1) + (ssa ? ".ssa" : ".srt");
            EXPECT_EQ(ReadFile(written), expected);
        }
    }
}

// The sort takes short cuts where its result is sure to be the string list's: a source in
// order, and times told apart by value or tied with texts equal in every byte. Each is checked
// against the full sort, with ties that differ in letter case alone where the short cut
// must give way.
TEST_F(BuildSourcesTest, EveryOrderOfTheSortGivesTheStringListsOrder)
{
    std::vector<std::string> ordered;
    for (int i = 0; i < 400; ++i) {
        const int32_t start = 100 * (i / 3); // three phrases to each start
        const int32_t end = start + 500 + (i % 3 == 2 ? 100 : 0);
        ordered.push_back("Dialogue: 0," + MsToSsaTime(start) + "," + MsToSsaTime(end) +
                          ",Default,,0,0,0,,line " + std::to_string(i / 3));
    }
    // A run of one time whose texts differ in letter case alone.
    std::vector<std::string> caseTie = ordered;
    caseTie.insert(caseTie.begin() + 200, 40, caseTie[200] + "x");
    for (int i = 0; i < 40; i += 3)
        caseTie[200 + i].back() = 'X';
    std::vector<std::string> allTied;
    for (int i = 0; i < 60; ++i)
        allTied.push_back(std::string("Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,") + "aA"[i % 2]);
    std::vector<std::string> shuffled = ordered;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::vector<std::string> shuffledCaseTie = caseTie;
    std::shuffle(shuffledCaseTie.begin(), shuffledCaseTie.end(), std::mt19937(8));

    const std::vector<std::pair<const char*, std::vector<std::string>>> sources = {
        {"in order", ordered}, {"in order, ties in letter case", caseTie},
        {"in order, all tied", allTied},
        {"shuffled", shuffled}, {"shuffled, ties in letter case", shuffledCaseTie}};
    for (const auto& [what, events] : sources) {
        SCOPED_TRACE(what);
        WriteFile(folder / "s.ass", Ass(events));
        // Two segments in time order, and two that overlap out of order.
        for (const std::vector<std::string>& segments :
             {std::vector<std::string>{MakeSegmentLine(0, 7000, 0, 1, "s.ass"), MakeSegmentLine(7000, 14000, 0, 1, "s.ass")},
              std::vector<std::string>{MakeSegmentLine(5000, 14000, 0, 1, "s.ass"), MakeSegmentLine(0, 9000, 300, 1, "s.ass")}}) {
            project.WriteList(keys::ScriptList, std::vector<std::string>{"S.srt"});
            project.WriteList(keys::SegmentsPath("S.srt"), segments);
            ASSERT_TRUE(BuildScenario(&project, false, ui));
            EXPECT_EQ(ReadFile(Folder() + "BD/S.ssa"), BuiltSegmentBySegment(Folder(), segments, false));
        }
    }
}

// What a source holds is read once per build: a change after its first segment does not reach
// the later ones, and the next build reads the source anew.
TEST_F(BuildSourcesTest, EachBuildReadsASourceOnce)
{
    WriteFile(folder / "d.srt", "1\n00:00:01,000 --> 00:00:02,000\nfirst\n");
    project.WriteList(keys::ScriptList, std::vector<std::string>{"A.srt", "B.srt"});
    project.WriteList(keys::SegmentsPath("A.srt"),
                      std::vector<std::string>{MakeSegmentLine(0, 5000, 0, 1, "d.srt"),
                                               MakeSegmentLine(0, 5000, 10000, 1, "d.srt")});
    project.WriteList(keys::SegmentsPath("B.srt"),
                      std::vector<std::string>{MakeSegmentLine(0, 5000, 20000, 1, "d.srt")});

    struct ChangingUi : test::BuildRecorder {
        std::function<void()> afterSegment;
        void ProcessMessages() override { afterSegment(); }
    } changing;
    changing.afterSegment = [&] { WriteFile(folder / "d.srt", "1\n00:00:01,000 --> 00:00:02,000\nchanged\n"); };
    ASSERT_TRUE(BuildScenario(&project, false, changing));
    EXPECT_EQ(ReadFile(Folder() + "BD/A.srt"), "1\n00:00:01,000 --> 00:00:02,000\nfirst\n\n"
                                                "2\n00:00:11,000 --> 00:00:12,000\nfirst\n");
    EXPECT_EQ(ReadFile(Folder() + "BD/B.srt"), "1\n00:00:21,000 --> 00:00:22,000\nfirst\n");

    ASSERT_TRUE(BuildScenario(&project, false, ui));
    EXPECT_EQ(ReadFile(Folder() + "BD/B.srt"), "1\n00:00:21,000 --> 00:00:22,000\nchanged\n");
}

} // namespace
} // namespace tl
