/*
 * Checks the four typed segment values (start, end, signed shift, scale) in a fixed order and
 * returns the first fault with its message. IsValidTime is the shared time rule: start and end
 * must pass it as typed, and the shift must pass it after its sign. The shift is normalised by
 * putting "+" before a bare 12-byte time; a negative shift larger than the start is refused. Only
 * then is the scale parsed and checked for range.
 */
#include "retiming/ValueCheck.h"

#include "platform/Numbers.h"
#include "platform/Strings.h"
#include "retiming/SegmentLine.h"
#include "retiming/SegmentMapping.h"
#include "scripts/TimeText.h"

namespace tl {

namespace {

constexpr std::string_view kBadTime = " - неверный формат времени!";
constexpr std::string_view kBadFloat = " - неверный формат числа с плавающей запятой!";
constexpr std::string_view kNegativeStart = "Отрицательное начальное время не допускается.";
constexpr std::string_view kScaleRange = "Масштаб не должен быть больше 9.9999 или отрицательным!";

ValueCheckResult Fault(ValueFault fault, std::string message)
{
    ValueCheckResult r;
    r.fault = fault;
    r.message = std::move(message);
    return r;
}

std::string Joined(std::string_view text, std::string_view tail)
{
    std::string s(text);
    s.append(tail);
    return s;
}

} // namespace

bool IsValidTime(std::string_view text)
{
    const std::string_view t = Trim(text);
    // The trimmed text must be exactly 12 bytes, as in "00:01:02,345".
    if (t.size() != 12 || t.find('-') != std::string_view::npos)
        return false;
    int32_t ms = 0;
    if (!TrySrtTimeToMs(t, ms))
        return false;
    return t[2] == ':' && t[5] == ':' && t[8] == ',';
}

ValueCheckResult CheckSegmentValues(std::string_view t1, std::string_view t2,
                                    std::string_view shift, std::string_view scale)
{
    if (!IsValidTime(t1))
        return Fault(ValueFault::Start, Joined(t1, kBadTime));
    if (!IsValidTime(t2))
        return Fault(ValueFault::End, Joined(t2, kBadTime));

    std::string sh(Trim(shift));
    // A 12-byte shift has no sign and counts as positive, so "00:00:01,000" becomes
    // "+00:00:01,000". Any other length must already be 13 bytes with its sign.
    if (sh.size() == 12)
        sh.insert(0, 1, '+');
    // The fault message shows `sh`, so a bad 12-byte text appears with the "+" that was added to
    // it.
    if (sh.size() != 13 || !IsValidTime(std::string_view(sh).substr(1)) ||
        (sh[0] != '+' && sh[0] != '-'))
        return Fault(ValueFault::Shift, Joined(sh, kBadTime));

    // Both texts passed IsValidTime, so they convert.
    if (sh[0] == '-' && SrtTimeToMs(std::string_view(sh).substr(1)) > SrtTimeToMs(Trim(t1)))
        return Fault(ValueFault::NegativeStart, std::string(kNegativeStart));

    // The shift is stored before the scale is read, so a scale fault still returns the normalised
    // shift.
    ValueCheckResult r;
    r.shiftNormalised = true;
    r.shift = sh;
    long double value = 0;
    if (!TryStrToFloat(Trim(scale), value)) {
        r.fault = ValueFault::ScaleFormat;
        r.message = Joined(scale, kBadFloat);
        return r;
    }
    r.scale = ToDouble(value);
    // The bounds are inclusive: 9.9999 passes and 10 faults. In both cases `r.scale` keeps the
    // parsed value.
    if (r.scale < 0 || r.scale > kMaxSegmentScale) {
        r.fault = ValueFault::ScaleRange;
        r.message = std::string(kScaleRange);
    }
    return r;
}

} // namespace tl
