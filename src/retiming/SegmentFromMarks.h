#pragma once
// Segments from what the author pointed at in the two phrase lists: the first two check marks
// of each list (values worked out under the 9.9999 scale limit), or the span of the highlighted
// phrases (the four value edit texts).
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace tl {

// Start and duration of one phrase, in milliseconds.
struct PhraseTimes {
    int32_t start = 0;
    int32_t duration = 0;
};

// The check marks of one list, scanned from the first row: every mark counts, the rows of the
// first two are remembered.
struct MarkedRows {
    int count = 0;
    int first = -1;
    int second = -1;
    void Add(int row);
};

inline constexpr std::string_view kMarkCountCaption = "Неправильно!";
// One or two source marks and at most two reference marks.
bool MarkCountsAllowed(int sourceMarks, int referenceMarks);
std::string MarkCountMessage(int sourceMarks, int referenceMarks);

enum class ScaleLimit {
    Within,
    // Above 9.9999 with two source marks: no segment.
    Refused,
    // Above 9.9999 with one source mark and one or two reference marks: clamped to 9.9999.
    ClampedOneReference,
    ClampedTwoReferences,
};

struct LimitMessage {
    std::string_view caption;
    std::string_view text;
};
// The message of an outcome beyond the limit; empty for Within.
LimitMessage ScaleLimitMessage(ScaleLimit limit);

struct MarkedSegment {
    int32_t t1 = 0;
    int32_t t2 = 0;
    int32_t shift = 0;
    double scale = 1;
    ScaleLimit limit = ScaleLimit::Within;
};

// The segment of `sourceMarks` (1 or 2) and `referenceMarks` (0 to 2) marks. `s2` is the
// second source mark's phrase (the first again with one mark); `r1` and `r2` are read only as
// far as there are reference marks. The span runs from the first source start to the second
// source end; its length, the divisor of the scale, counts as at least 1 ms.
MarkedSegment SegmentFromMarks(int sourceMarks, PhraseTimes s1, PhraseTimes s2,
                               int referenceMarks, PhraseTimes r1, PhraseTimes r2);

// The highlighted phrases of one list: the smallest start and the largest last millisecond
// (start + duration - 1), which never falls below 0.
struct HighlightedSpan {
    bool any = false;
    int32_t minimum = std::numeric_limits<int32_t>::max();
    int32_t maximum = 0;
    void Add(PhraseTimes phrase);
};

inline constexpr std::string_view kNoSourceHighlight = "В окне скрипта-исходника ничего не выделено!";
inline constexpr std::string_view kNoReferenceHighlight = "В окне референсного ансаба ничего не выделено!";

struct SegmentEditTexts {
    std::string t1;
    std::string t2;
    std::string shift;
    std::string scale;
};

// T1 and T2 from the source span's minimum and maximum, the signed shift between the two
// minima, and the ratio of the spans (the source's at least 1 ms) at extended precision in the
// general float text.
SegmentEditTexts EditTextsFromHighlights(const HighlightedSpan& source,
                                         const HighlightedSpan& reference);

} // namespace tl
