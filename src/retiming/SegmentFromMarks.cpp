/*
 * Turns marked or highlighted phrases into segment values. Mark counts are checked with
 * MarkCountsAllowed. SegmentFromMarks then gives the span, shift and scale together with the limit
 * outcome, and ScaleLimitMessage supplies that outcome's message. The highlight path collects each
 * list's span with HighlightedSpan::Add and formats the four edit texts with
 * EditTextsFromHighlights.
 */
#include "retiming/SegmentFromMarks.h"

#include <algorithm>

#include "platform/Numbers.h"
#include "retiming/SegmentLine.h"
#include "scripts/TimeText.h"

namespace tl {

namespace {

// The working values are 32-bit milliseconds: sums and differences wrap as they would there,
// without the undefined overflow of signed arithmetic.
int32_t Wrap32(int64_t v) { return static_cast<int32_t>(v); }

int32_t EndOf(PhraseTimes p) { return Wrap32(int64_t{p.start} + p.duration); }

int32_t Difference(int32_t a, int32_t b) { return Wrap32(int64_t{a} - b); }


} // namespace

void MarkedRows::Add(int row)
{
    // Only the first two rows are kept, but count goes on rising, so three marks reach
    // MarkCountsAllowed as 3 and are refused.
    if (count == 0)
        first = row;
    else if (count == 1)
        second = row;
    ++count;
}

bool MarkCountsAllowed(int sourceMarks, int referenceMarks)
{
    // No source mark is refused, and so are three or more marks in either list.
    return (sourceMarks == 1 || sourceMarks == 2) && referenceMarks <= 2;
}

std::string MarkCountMessage(int sourceMarks, int referenceMarks)
{
    return "В исходнике должны быть отмечены 1 или 2 точки (сейчас " + IntToStr(sourceMarks) +
           "), в референсном сабе - от 0 до 2 (сейчас " + IntToStr(referenceMarks) + ")";
}

LimitMessage ScaleLimitMessage(ScaleLimit limit)
{
    switch (limit) {
    case ScaleLimit::Within:
        break;
    case ScaleLimit::Refused:
        return {"Масштаб больше 9.9999х!",
                "Попытка растянуть фразы более чем в 9.9999 раз - вы, вероятно, ошиблись с "
                "разметкой!"};
    case ScaleLimit::ClampedOneReference:
        return {"Облом!",
                "Выходная фраза длиннее входной более чем в 9.9999 раз. Это невозможно по "
                "техническим причинам, и длительность фразы будет ограничена до 9.9999 от "
                "исходной."};
    case ScaleLimit::ClampedTwoReferences:
        return {"Облом!",
                "Вы пытались растянуть одну фразу более, чем в 9.9999 раз. Это невозможно по "
                "техническим причинам, и длительность фразы будет ограничена до 9.9999 от "
                "исходной."};
    }
    // Within gives an empty caption and an empty text.
    return {};
}

MarkedSegment SegmentFromMarks(int sourceMarks, PhraseTimes s1, PhraseTimes s2,
                               int referenceMarks, PhraseTimes r1, PhraseTimes r2)
{
    MarkedSegment seg;
    seg.t1 = s1.start;
    seg.t2 = EndOf(s2);
    // A span of 0 or less, such as one phrase of duration 0, divides by 1 instead.
    const int32_t divisor = std::max(Difference(seg.t2, seg.t1), int32_t{1});
    // The quotient is formed at extended precision and held as a double.
    auto quotient = [divisor](int32_t length) {
        return static_cast<double>(static_cast<long double>(length) / divisor);
    };

    // With no reference marks, the shift is 0 and the scale stays 1.
    int32_t referenceStart = seg.t1;
    if (referenceMarks == 1) {
        referenceStart = r1.start;
        // Two source marks with one reference mark only move the span. One mark on each side also
        // scales: a source phrase 1000 long and a reference phrase 1500 long give a scale of 1.5.
        if (sourceMarks == 1)
            seg.scale = quotient(r1.duration);
    } else if (referenceMarks == 2) {
        referenceStart = r1.start;
        // The reference span runs from the first reference start to the second reference end, and
        // is divided by the source span.
        seg.scale = quotient(Difference(EndOf(r2), r1.start));
    }
    seg.shift = Difference(referenceStart, seg.t1);

    if (seg.scale > kMaxSegmentScale) {
        if (sourceMarks == 2) {
            // The scale is left as computed, above the limit.
            seg.limit = ScaleLimit::Refused;
        } else {
            // Any reference count other than 1 here is 2, since with no reference marks the scale
            // is 1.
            seg.limit = referenceMarks == 1 ? ScaleLimit::ClampedOneReference
                                            : ScaleLimit::ClampedTwoReferences;
            seg.scale = kMaxSegmentScale;
        }
    }
    return seg;
}

void HighlightedSpan::Add(PhraseTimes phrase)
{
    any = true;
    minimum = std::min(minimum, phrase.start);
    // This is the last millisecond, not the end: start 500 with duration 100 gives 599.
    maximum = std::max(maximum, Wrap32(int64_t{phrase.start} + phrase.duration - 1));
}

SegmentEditTexts EditTextsFromHighlights(const HighlightedSpan& source,
                                         const HighlightedSpan& reference)
{
    SegmentEditTexts texts;
    texts.t1 = MsToSrtTime(source.minimum);
    texts.t2 = MsToSrtTime(source.maximum);
    texts.shift = SignedShiftText(Difference(reference.minimum, source.minimum));
    // Both spans run between last milliseconds, so a single phrase 1000 long spans 999.
    const int32_t divisor = std::max(Difference(source.maximum, source.minimum), int32_t{1});
    const long double ratio =
        static_cast<long double>(Difference(reference.maximum, reference.minimum)) / divisor;
    texts.scale = FloatToStrGeneral(ratio);
    return texts;
}

} // namespace tl
