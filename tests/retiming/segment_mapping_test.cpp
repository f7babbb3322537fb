#include "retiming/SegmentMapping.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "platform/Numbers.h"

namespace tl {
namespace {

SegmentMapping FromScaleText(int32_t t1, int32_t t2, int32_t shift, const char* scaleText)
{
    return MappingOf(t1, t2, shift, StrToFloat(scaleText));
}

TEST(SegmentMappingTest, WorkedExample)
{
    const SegmentMapping seg = FromScaleText(60000, 120000, -2500, "1.04271");
    struct Phrase {
        int32_t start, duration;
        bool taken;
        int32_t newStart, newDuration;
    };
    const Phrase phrases[] = {
        {59999, 1000, false, 0, 0},     // before T1
        {60000, 2000, true, 57500, 2085},
        {90000, 3000, true, 88781, 3128},
        {120000, 1500, false, 0, 0},    // start equals T2
    };
    for (const Phrase& p : phrases) {
        SCOPED_TRACE(p.start);
        EXPECT_EQ(SegmentTakes(seg, p.start), p.taken);
        if (!p.taken)
            continue;
        MappedPhrase m;
        ASSERT_TRUE(MapPhrase(seg, p.start, p.duration, m));
        EXPECT_EQ(m.start, p.newStart);
        EXPECT_EQ(m.duration, p.newDuration);
    }

    const CoveredSpan span = CoveredReferenceSpan(60000, 120000, -2500, StrToFloat("1.04271"));
    EXPECT_EQ(span.rt1, 57500);
    EXPECT_EQ(span.rt2, 120062);
}

TEST(SegmentMappingTest, ProductsAreFormedFromTheDoubleScaleAndTruncated)
{
    // 0.3 has no exact double; widened, 10 x 0.29999999999999998890 lies just below 3.
    const SegmentMapping seg = FromScaleText(1000, 5000, 500, "0.30000");
    MappedPhrase m;
    ASSERT_TRUE(MapPhrase(seg, 1010, 10, m));
    EXPECT_EQ(m.start, 1000 + 500 + 2);
    EXPECT_EQ(m.duration, 2);
    EXPECT_EQ(ScaledTrunc(10, 0.3), 2.0L);
    // A product formed in double alone would round to 3; the build does not do that.
    EXPECT_EQ(static_cast<int>(10 * 0.3), 3);

    // The README's example line: 4000 x 1.001 is whole in decimal, but the double 1.001 lies
    // just below it, so the phrase at 34.000 lands at 38.003, not 38.004.
    ASSERT_TRUE(MapPhrase(FromScaleText(30000, 60000, 4000, "1.00100"), 34000, 1000, m));
    EXPECT_EQ(m.start, 38003);
    EXPECT_EQ(m.duration, 1000);

    // Truncation, not rounding: 0.99999 x 1000 = 999.99.
    EXPECT_EQ(MappedDuration(FromScaleText(0, 1, 0, "0.99999"), 1000), 999.0L);
}

TEST(SegmentMappingTest, UnitShiftAndScaleCopyPhrasesUnchanged)
{
    const SegmentMapping seg = FromScaleText(0, std::numeric_limits<int32_t>::max(), 0, "1.00000");
    for (int32_t start : {0, 1, 59999, 3723004, 2000000000}) {
        MappedPhrase m;
        ASSERT_TRUE(MapPhrase(seg, start, 1234, m));
        EXPECT_EQ(m.start, start);
        EXPECT_EQ(m.duration, 1234);
    }
}

TEST(SegmentMappingTest, SpanWithT2NotAboveT1TakesNothing)
{
    for (const SegmentMapping& seg : {MappingOf(5000, 5000, 0, 1), MappingOf(5000, 1000, 0, 1)})
        for (int32_t start : {0, 999, 1000, 4999, 5000, 5001})
            EXPECT_FALSE(SegmentTakes(seg, start)) << seg.t1 << ".." << seg.t2 << " at " << start;
    // The covered span of such a segment is empty or runs backwards: it covers nothing either.
    const CoveredSpan span = CoveredReferenceSpan(5000, 1000, 0, 1);
    EXPECT_EQ(span.rt2, 1000);
    EXPECT_LT(span.rt2, span.rt1);
}

TEST(SegmentMappingTest, CoveredSpanKeepsTheExtendedScale)
{
    // With the extended value of "0.30000" the span width 10 x 0.3 comes out as 3,
    // while the build's double-based product gives 2 for the same offset.
    const CoveredSpan span = CoveredReferenceSpan(1000, 1010, 0, StrToFloat("0.30000"));
    EXPECT_EQ(span.rt1, 1000);
    EXPECT_EQ(span.rt2, 1003);
    EXPECT_EQ(MappedStart(FromScaleText(1000, 1010, 0, "0.30000"), 1010), 1002.0L);
}

TEST(SegmentMappingTest, RefusesTimesNoScriptLineCanHold)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        SegmentMapping seg;
        int32_t start, duration;
        bool ok;
    };
    const Case cases[] = {
        {"shift below -T1", MappingOf(1000, 9000, -2000, 1), 1500, 100, false},
        {"shift exactly -T1 lands on zero", MappingOf(1000, 9000, -1000, 1), 1000, 100, true},
        {"start past 32 bits", MappingOf(0, kMax, 0, 9.99999L), 300000000, 10, false},
        {"start exactly at the limit", MappingOf(kMax - 10, kMax, 10, 1), kMax - 10, 0, true},
        {"start one past the limit", MappingOf(kMax - 10, kMax, 11, 1), kMax - 10, 0, false},
        {"negative duration at scale one", MappingOf(0, 1000, 0, 1), 10, -5, false},
        {"end exactly at the limit", MappingOf(0, kMax, 0, 1), kMax - 10, 10, true},
        {"end one past the limit", MappingOf(0, kMax, 0, 1), kMax - 10, 11, false},
        {"scaled start and duration that fit, ending past the limit", MappingOf(0, kMax, 0, 2), 1000000000,
         100000000, false},
        {"duration past 32 bits", MappingOf(0, 1000, 0, 9.5L), 0, 300000000, false},
        {"negative scale", MappingOf(0, 1000, 5000, -1), 10, 100, false},
        {"scale beyond the double range", MappingOf(0, 1000, 0, StrToFloat("9e999")), 10, 100, false},
        {"infinite scale at offset zero", MappingOf(0, 1000, 0, StrToFloat("9e999")), 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MappedPhrase m;
        EXPECT_EQ(MapPhrase(c.seg, c.start, c.duration, m), c.ok);
    }
}

} // namespace
} // namespace tl
