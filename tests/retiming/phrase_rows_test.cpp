/*
 * Checks the helpers that turn a script into start-time-sorted display rows, read a time back from
 * a row, parse a fixed-layout segment line into its cover (span, source name and reference span),
 * and flag the rows that start inside a time span. Scripts are built in memory from bytes, so no
 * files are needed except for one test.
 */
#include "retiming/PhraseRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "scripts/Script.h"
#include "support/TestFiles.h"

namespace tl {
namespace {

TEST(PhraseRows, RowTextIsTheStartTimeTwoBlanksAndThePhraseAsStored)
{
    // The phrases are out of order, and the 01:02:03,004 phrase has two text lines.
    auto script = TSrtScript::CreateFromBytes(
        "ep.srt", "1\n00:00:09,000 --> 00:00:10,000\nlater\n\n"
                  "2\n01:02:03,004 --> 01:02:04,000\nfirst line\nsecond line\n\n"
                  "3\n00:00:01,500 --> 00:00:02,000\nearly\n");
    const std::vector<std::string> rows = SortedPhraseRows(*script);
    // Sorted first: row i is line i of the sorted script.
    EXPECT_EQ(rows, (std::vector<std::string>{"00:00:01,500  early", "00:00:09,000  later",
                                               "01:02:03,004  first line\r\nsecond line"}));
    // RowTime reads the leading time back as milliseconds, for example 01:02:03,004 gives 3600000
    // + 120000 + 3000 + 4 = 3723004.
    for (int i = 0; i < script->Count(); ++i)
        EXPECT_EQ(RowTime(rows[static_cast<size_t>(i)]), LineStart(script->Get(i)));

    // In the SSA Dialogue line, 0:00:05.00 must show as 00:00:05,000, and the text after the ninth
    // comma keeps its tags, \N and its own comma as they are.
    auto ssa = TSrtScript::CreateFromBytes(
        "ep.ass", "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, "
                  "Effect, Text\nDialogue: 0,0:00:05.00,0:00:06.00,Sign,,0,0,0,,{\\an8}A\\Nb, c\n");
    EXPECT_EQ(SortedPhraseRows(*ssa), std::vector<std::string>{"00:00:05,000  {\\an8}A\\Nb, c"});
    // A new, empty script gives no rows.
    EXPECT_TRUE(SortedPhraseRows(*TSrtScript::CreateNew("none.srt")).empty());
}

TEST(PhraseRows, CoverOfASegmentLine)
{
    // "из" as the cp1251 bytes of the fixed layout.
    const std::string line = "00:00:01,000..00:00:01,010, -00:00:00,400, x0.30000,  \xE8\xE7: ep 01.SRT";
    // The expected values fit rt1 = t1 + shift = 1000 - 400 = 600 and rt2 = rt1 + (t2 - t1) ×
    // factor = 600 + 3. The source keeps its blank and its uppercase extension.
    const SegmentCover cover = CoverOf(line);
    EXPECT_EQ(cover.t1, 1000);
    EXPECT_EQ(cover.t2, 1010);
    EXPECT_EQ(cover.source, "ep 01.SRT");
    // 10 x 0.3 at extended precision is 3, not the 2 of a double product.
    EXPECT_EQ(cover.reference.rt1, 600);
    EXPECT_EQ(cover.reference.rt2, 603);

    const SegmentCover zero = CoverOf("00:00:01,000..00:00:09,000, +00:00:00,000, x0.00000,  \xE8\xE7: a");
    // A factor of zero shrinks the reference span to a single point.
    EXPECT_EQ(zero.reference.rt1, zero.reference.rt2);
    // Nothing after the label gives an empty source name, not an error.
    EXPECT_EQ(CoverOf("00:00:01,000..00:00:09,000, +00:00:00,000, x1.00000,  \xE8\xE7: ").source, "");
}

TEST(PhraseRows, ABadFieldRaisesTheConversionError)
{
    // A bad digit in a time, a bad digit in the factor, and a line that stops after its first time
    // must each throw, not return a partial cover.
    for (const char* line : {"00:00:0x,000..00:00:09,000, +00:00:00,000, x1.00000,  \xE8\xE7: a",
                             "00:00:01,000..00:00:09,000, +00:00:00,000, x1.0z000,  \xE8\xE7: a",
                             "00:00:01,000"})
        EXPECT_THROW(CoverOf(line), EConvertError) << line;
}

TEST(PhraseRows, RowsInSpanTakeTheStartAndLeaveTheEnd)
{
    const std::vector<std::string> rows = {"00:00:00,999  a", "00:00:01,000  b", "00:00:01,999  c",
                                           "00:00:02,000  d"};
    // The span is half-open: 999 is before it, 1000 and 1999 are inside, and 2000 is left out.
    // Each row gets one 0 or 1 flag.
    EXPECT_EQ(RowsInSpan(rows, 1000, 2000), (std::vector<char>{0, 1, 1, 0}));
    // An empty span or a reversed span selects no row.
    EXPECT_EQ(RowsInSpan(rows, 2000, 2000), (std::vector<char>{0, 0, 0, 0}));
    EXPECT_EQ(RowsInSpan(rows, 2000, 1000), (std::vector<char>{0, 0, 0, 0}));
    EXPECT_EQ(RowsInSpan({}, 0, 1), std::vector<char>{});
}

} // namespace
} // namespace tl
