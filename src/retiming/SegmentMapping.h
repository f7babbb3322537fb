#pragma once
// The arithmetic of a segment: which phrases it takes, where it moves them, and which span of
// the reference script it covers. Scaled values are truncated toward zero, never rounded.
#include <cstdint>

namespace tl {

// A converted scale as a double: beyond the double range an infinity, explicitly, where the
// plain conversion would be undefined ("1e400" reads as a long double but fits no double).
double ToDouble(long double v);

// A segment as the build applies it: the scale is held as a double, as the build converts it.
struct SegmentMapping {
    int32_t t1 = 0;
    int32_t t2 = 0;
    int32_t shift = 0;
    double scale = 1;
};

// The build's segment from the line's values: the scale reduced to a double.
SegmentMapping MappingOf(int32_t t1, int32_t t2, int32_t shift, long double scale);

// A phrase is taken when T1 <= start < T2. Inline: the build asks it of every phrase of a
// source once per segment.
inline bool SegmentTakes(const SegmentMapping& seg, int32_t start)
{
    return seg.t1 <= start && start < seg.t2;
}

// trunc(value x scale), the product formed at extended precision. Not finite (a scale beyond
// the double range) gives NaN or an infinity; callers test the range.
long double ScaledTrunc(int64_t value, double scale);

// s' = T1 + shift + trunc((s - T1) x scale) and d' = trunc(d x scale), as wide values
// (no range test; NaN when the scale is not finite).
long double MappedStart(const SegmentMapping& seg, int32_t start);
long double MappedDuration(const SegmentMapping& seg, int32_t duration);

struct MappedPhrase {
    int32_t start = 0;
    int32_t duration = 0;
};

// The mapped start and duration of a taken phrase; false when either falls below 0 or the
// phrase ends (start + duration) beyond 32 bits: no internal script line holds the one, and
// the writers print the end from the sum.
bool MapPhrase(const SegmentMapping& seg, int32_t start, int32_t duration, MappedPhrase& out);

// The reference span [RT1, RT2) a segment covers: RT1 = T1 + shift,
// RT2 = RT1 + trunc((T2 - T1) x scale), the scale kept at extended precision.
struct CoveredSpan {
    int64_t rt1 = 0;
    int64_t rt2 = 0;
};
CoveredSpan CoveredReferenceSpan(int32_t t1, int32_t t2, int32_t shift, long double scale);

} // namespace tl
