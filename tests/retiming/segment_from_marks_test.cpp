/*
 * Tests how marks on source and reference phrases become one retiming segment. MarkedRows counts
 * marks and keeps the first two rows, and MarkCountsAllowed with MarkCountMessage gates the counts
 * before SegmentFromMarks runs. SegmentFromMarks takes T1 from the first source start, T2 from the
 * end of the second source mark, the shift from the first reference start minus T1, and a scale
 * capped at 9.9999. The capped case is reported as a ScaleLimit that ScaleLimitMessage turns into
 * a caption and text. EditTextsFromHighlights derives the four edit texts from highlighted spans
 * instead.
 */
#include "retiming/SegmentFromMarks.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "retiming/SegmentLine.h"

namespace tl {
namespace {

// The line of a marked segment before its source name, as the command stores it.
std::string LineOf(const MarkedSegment& seg)
{
    // The source name is left empty because the cut below drops everything after the scale.
    std::string line = MakeSegmentLine(seg.t1, seg.t2, seg.shift, seg.scale, "");
    // 51 bytes hold T1 (12), '..', T2 (12), ', ', the signed shift (13), ', ', 'x' and the
    // seven-byte scale.
    return line.substr(0, 51);
}

// Add counts every row but fills first and second only on the first two calls, so the third mark,
// 7, raises the count and changes nothing else.
TEST(MarkedRowsTest, CountsEveryMarkAndRemembersTheFirstTwo)
{
    MarkedRows rows;
    for (int row : {2, 5, 7})
        rows.Add(row);
    EXPECT_EQ(rows.count, 3);
    EXPECT_EQ(rows.first, 2);
    EXPECT_EQ(rows.second, 5);
}

TEST(MarkedRowsTest, OneOrTwoSourceMarksAndAtMostTwoReferenceMarks)
{
    struct Case {
        int source, reference;
        bool allowed;
    };
    // Zero or three source marks are refused, and so are more than two reference marks.
    const Case cases[] = {{0, 0, false}, {0, 1, false}, {1, 0, true}, {1, 2, true}, {2, 2, true},
                          {3, 0, false}, {1, 3, false}, {2, 5, false}};
    for (const Case& c : cases)
        EXPECT_EQ(MarkCountsAllowed(c.source, c.reference), c.allowed) << c.source << " and " << c.reference;
    // The message quotes both current counts, even the one that is in range.
    EXPECT_EQ(MarkCountMessage(3, 0),
              "В исходнике должны быть отмечены 1 или 2 точки (сейчас 3), в референсном сабе - от 0 до 2 "
              "(сейчас 0)");
    EXPECT_EQ(MarkCountMessage(1, 12),
              "В исходнике должны быть отмечены 1 или 2 точки (сейчас 1), в референсном сабе - от 0 до 2 "
              "(сейчас 12)");
}

TEST(SegmentFromMarksTest, ValuesForEachCombinationOfMarks)
{
    struct Case {
        const char* name;
        int nS;
        PhraseTimes s1, s2;
        int nR;
        PhraseTimes r1, r2;
        const char* line;
        ScaleLimit limit;
    };
    const PhraseTimes none{};
    // Worked values: marks 1000+500 and 4000+1000 give 1000..5000, and a reference at 10000 gives
    // shift 10000-1000 = +9000 with scale 1. One source and one reference mark give scale
    // 3000/2000 = 1.5. With two of each, the scale is reference span over source span:
    // (60500+3000-57000)/(62000+2000-60000) = 6500/4000 = 1.625.
    const Case cases[] = {
        {"one source mark alone: that phrase, unmoved", 1, {1000, 2000}, {1000, 2000}, 0, none, none,
         "00:00:01,000..00:00:03,000, +00:00:00,000, x1.00000", ScaleLimit::Within},
        {"two source marks alone", 2, {1000, 500}, {4000, 1000}, 0, none, none,
         "00:00:01,000..00:00:05,000, +00:00:00,000, x1.00000", ScaleLimit::Within},
        {"two source marks onto one: moved only", 2, {1000, 500}, {4000, 1000}, 1, {10000, 300}, none,
         "00:00:01,000..00:00:05,000, +00:00:09,000, x1.00000", ScaleLimit::Within},
        {"2000 ms onto 3000 ms, reference earlier", 1, {10000, 2000}, {10000, 2000}, 1, {8000, 3000}, none,
         "00:00:10,000..00:00:12,000, -00:00:02,000, x1.50000", ScaleLimit::Within},
        {"equal starts give plus", 1, {10000, 2000}, {10000, 2000}, 1, {10000, 1000}, none,
         "00:00:10,000..00:00:12,000, +00:00:00,000, x0.50000", ScaleLimit::Within},
        {"two onto two", 2, {60000, 1000}, {62000, 2000}, 2, {57000, 500}, {60500, 3000},
         "00:01:00,000..00:01:04,000, -00:00:03,000, x1.62500", ScaleLimit::Within},
        {"9.9999 itself is within", 1, {0, 10000}, {0, 10000}, 1, {0, 99999}, none,
         "00:00:00,000..00:00:10,000, +00:00:00,000, x9.99990", ScaleLimit::Within},
        {"1000 onto 12000 with two source marks: refused", 2, {0, 400}, {600, 400}, 2, {0, 1000},
         {11000, 1000}, nullptr, ScaleLimit::Refused},
        {"1000 onto 12000 with one reference mark: clamped", 1, {5000, 1000}, {5000, 1000}, 1, {7000, 12000},
         none, "00:00:05,000..00:00:06,000, +00:00:02,000, x9.99990", ScaleLimit::ClampedOneReference},
        {"1000 onto 12000 with two reference marks: clamped", 1, {5000, 1000}, {5000, 1000}, 2, {7000, 1000},
         {18000, 1000}, "00:00:05,000..00:00:06,000, +00:00:02,000, x9.99990",
         ScaleLimit::ClampedTwoReferences},
        {"zero-length phrase divides by 1 ms", 1, {5000, 0}, {5000, 0}, 1, {6000, 9}, none,
         "00:00:05,000..00:00:05,000, +00:00:01,000, x9.00000", ScaleLimit::Within},
        {"zero-length phrase onto 10 ms: clamped", 1, {5000, 0}, {5000, 0}, 1, {6000, 10}, none,
         "00:00:05,000..00:00:05,000, +00:00:01,000, x9.99990", ScaleLimit::ClampedOneReference},
    };
    // Above 9.9999, two source marks give Refused. One source mark is clamped to 9.9999 instead,
    // and the outcome names how many reference marks there were; here 12000/1000 = 12 either way.
    // A zero-length phrase counts as 1 ms, so 9 ms stays within and 10 ms is clamped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MarkedSegment seg = SegmentFromMarks(c.nS, c.s1, c.s2, c.nR, c.r1, c.r2);
        EXPECT_EQ(seg.limit, c.limit);
        if (c.line != nullptr) {
            EXPECT_EQ(LineOf(seg), c.line);
        }
    }
}

// The scale is a double quotient, so 1 ms onto 3 ms equals 1.0/3.0 exactly. The clamp stores the
// double 9.9999.
TEST(SegmentFromMarksTest, QuotientIsADoubleAndTheClampIsTheDoubleOf99999)
{
    const MarkedSegment third = SegmentFromMarks(1, {0, 3}, {0, 3}, 1, {0, 1}, {});
    EXPECT_EQ(third.scale, 1.0 / 3.0);
    const MarkedSegment clamped = SegmentFromMarks(1, {0, 1}, {0, 1}, 1, {0, 100}, {});
    EXPECT_EQ(clamped.scale, 9.9999);
}

TEST(SegmentFromMarksTest, EachOutcomeBeyondTheLimitHasItsMessage)
{
    EXPECT_EQ(ScaleLimitMessage(ScaleLimit::Within).caption, "");
    EXPECT_EQ(ScaleLimitMessage(ScaleLimit::Refused).caption, "Масштаб больше 9.9999х!");
    EXPECT_EQ(ScaleLimitMessage(ScaleLimit::Refused).text,
              "Попытка растянуть фразы более чем в 9.9999 раз - вы, вероятно, ошиблись с разметкой!");
    EXPECT_EQ(ScaleLimitMessage(ScaleLimit::ClampedOneReference).caption, "Облом!");
    EXPECT_EQ(ScaleLimitMessage(ScaleLimit::ClampedOneReference).text,
              "Выходная фраза длиннее входной более чем в 9.9999 раз. Это невозможно по техническим "
              "причинам, и длительность фразы будет ограничена до 9.9999 от исходной.");
    EXPECT_EQ(ScaleLimitMessage(ScaleLimit::ClampedTwoReferences).caption, "Облом!");
    EXPECT_EQ(ScaleLimitMessage(ScaleLimit::ClampedTwoReferences).text,
              "Вы пытались растянуть одну фразу более, чем в 9.9999 раз. Это невозможно по технически"
              "м причинам, и длительность фразы будет ограничена до 9.9999 от исходной.");
}

// Adds the phrases in order; the span's own Add decides its bounds.
HighlightedSpan SpanOf(const std::vector<PhraseTimes>& phrases)
{
    HighlightedSpan span;
    for (const PhraseTimes& p : phrases)
        span.Add(p);
    return span;
}

TEST(EditTextsFromHighlightsTest, SpansGiveTheFourEditTexts)
{
    struct Case {
        const char* name;
        std::vector<PhraseTimes> source, reference;
        SegmentEditTexts texts;
    };
    // The span runs from the earliest start to the latest last millisecond, start+duration-1. In
    // the first case this gives 1000..2999 onto 5000..8999: shift +4000 and scale 3999/1999,
    // written with up to 15 significant digits. In the second case the earlier long phrase ends
    // the span at 10999, giving scale 499/9999.
    const Case cases[] = {
        {"one phrase each", {{1000, 2000}}, {{5000, 4000}},
         {"00:00:01,000", "00:00:02,999", "+00:00:04,000", "2.00050025012506"}},
        {"an early long phrase ends the span", {{2000, 500}, {1000, 10000}}, {{900, 100}, {500, 200}},
         {"00:00:01,000", "00:00:10,999", "-00:00:00,500", "0.0499049904990499"}},
        {"zero-length phrase: end before start, divisor 1 ms", {{3000, 0}}, {{5000, 4}},
         {"00:00:03,000", "00:00:02,999", "+00:00:02,000", "3"}},
        {"zero-length phrase at 0: the maximum stays 0", {{0, 0}}, {{0, 1001}},
         {"00:00:00,000", "00:00:00,000", "+00:00:00,000", "1000"}},
    };
    // In the third case the span is 3000..2999, and its negative length is taken as 1 ms, so 3/1 =
    // 3. In the fourth case the end stays at 0, so 1000/1 = 1000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SegmentEditTexts t = EditTextsFromHighlights(SpanOf(c.source), SpanOf(c.reference));
        EXPECT_EQ(t.t1, c.texts.t1);
        EXPECT_EQ(t.t2, c.texts.t2);
        EXPECT_EQ(t.shift, c.texts.shift);
        EXPECT_EQ(t.scale, c.texts.scale);
    }
}

} // namespace
} // namespace tl
