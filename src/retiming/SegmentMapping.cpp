#include "retiming/SegmentMapping.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace tl {

namespace {

// Bound for wide intermediate values: far beyond any 32-bit time, far inside int64.
constexpr long double kWideLimit = 4611686018427387904.0L; // 2^62

bool InWideRange(long double v) { return v >= -kWideLimit && v <= kWideLimit; } // false for NaN

} // namespace

double ToDouble(long double v)
{
    if (v > DBL_MAX)
        return std::numeric_limits<double>::infinity();
    if (v < -DBL_MAX)
        return -std::numeric_limits<double>::infinity();
    return static_cast<double>(v);
}

SegmentMapping MappingOf(int32_t t1, int32_t t2, int32_t shift, long double scale)
{
    return SegmentMapping{t1, t2, shift, ToDouble(scale)};
}

long double ScaledTrunc(int64_t value, double scale)
{
    // Integer and double are widened to the 64-bit significand before the product, so a
    // five-decimal scale without an exact double value can land just below a whole number.
    const long double product = static_cast<long double>(value) * static_cast<long double>(scale);
    return std::trunc(product);
}

long double MappedStart(const SegmentMapping& seg, int32_t start)
{
    const long double offset = ScaledTrunc(static_cast<int64_t>(start) - seg.t1, seg.scale);
    if (!InWideRange(offset))
        return offset;
    return static_cast<long double>(static_cast<int64_t>(seg.t1) + seg.shift +
                                    static_cast<int64_t>(offset));
}

long double MappedDuration(const SegmentMapping& seg, int32_t duration)
{
    return ScaledTrunc(duration, seg.scale);
}

bool MapPhrase(const SegmentMapping& seg, int32_t start, int32_t duration, MappedPhrase& out)
{
    constexpr long double kMax = std::numeric_limits<int32_t>::max();
    if (seg.scale == 1) {
        // The common segment: trunc(v x 1) is v exactly at extended precision, so whole numbers do.
        const int64_t s = int64_t{start} + seg.shift;
        if (s < 0 || duration < 0 || s + duration > std::numeric_limits<int32_t>::max())
            return false;
        out.start = static_cast<int32_t>(s);
        out.duration = duration;
        return true;
    }
    const long double s = MappedStart(seg, start);
    const long double d = MappedDuration(seg, duration);
    if (!(s >= 0 && d >= 0 && s + d <= kMax))
        return false;
    out.start = static_cast<int32_t>(s);
    out.duration = static_cast<int32_t>(d);
    return true;
}

CoveredSpan CoveredReferenceSpan(int32_t t1, int32_t t2, int32_t shift, long double scale)
{
    CoveredSpan span;
    span.rt1 = static_cast<int64_t>(t1) + shift;
    long double width = std::trunc(static_cast<long double>(static_cast<int64_t>(t2) - t1) * scale);
    if (std::isnan(width))
        width = 0;
    if (width > kWideLimit)
        width = kWideLimit;
    if (width < -kWideLimit)
        width = -kWideLimit;
    span.rt2 = span.rt1 + static_cast<int64_t>(width);
    return span;
}

} // namespace tl
