/*
 * Writes and reads the fixed-column segment line. Assemble builds every line from its field texts.
 * The column readers take fixed slices, and the value readers parse those slices;
 * ReadSegmentValues reads them in field order.
 */
#include "retiming/SegmentLine.h"

#include "platform/Numbers.h"
#include "platform/Strings.h"
#include "scripts/TimeText.h"

namespace tl {

namespace {

// Hours wrap at 60 in the time text, so the magnitude can be reduced to 60 hours first; that
// keeps the magnitude of the most negative shift inside 32 bits.
std::string ShiftMagnitudeText(int32_t shift)
{
    constexpr int64_t kSixtyHours = 216000000;
    // Widened first, because the magnitude of -2147483648 fits no int32. Reduced modulo 60 hours
    // (216000000 ms), it gives 203483648.
    int64_t magnitude = shift < 0 ? -static_cast<int64_t>(shift) : shift;
    return MsToSrtTime(static_cast<int32_t>(magnitude % kSixtyHours));
}

std::string Assemble(std::string_view t1, std::string_view t2, std::string_view signedShift,
                     long double scale, std::string_view source)
{
    std::string line;
    line.reserve(kSegmentSourceColumn + source.size());
    // The columns hold only when each text has its fixed width: 12-byte times, a 13-byte shift and
    // a 7-byte scale. That leaves the source at byte 59.
    line.append(t1).append("..").append(t2).append(", ").append(signedShift).append(", x");
    line.append(FormatSegmentScale(scale)).append(kSegmentSourceMark).append(source);
    return line;
}

} // namespace

bool IsStorableSegmentSource(std::string_view source)
{
    for (const char c : source)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

std::string SegmentTemplateLine(std::string_view source)
{
    std::string line(kSegmentTemplate);
    // The source is appended as is; the template already ends at byte 58.
    line.append(source);
    return line;
}

std::string FormatSegmentScale(long double scale)
{
    // A scale typed as "-0" passes the range check; its sign must not reach the line.
    if (scale == 0)
        scale = 0;
    // Five decimals keep a scale below 10 at seven bytes, for example "1.04271".
    return FloatToStrFixed(scale, 5);
}

std::string SignedShiftText(int32_t shift)
{
    // Zero takes "+".
    std::string text(1, shift < 0 ? '-' : '+');
    text.append(ShiftMagnitudeText(shift));
    return text;
}

std::string MakeSegmentLine(int32_t t1, int32_t t2, int32_t shift, long double scale,
                            std::string_view source)
{
    return Assemble(MsToSrtTime(t1), MsToSrtTime(t2), SignedShiftText(shift), scale, source);
}

std::string MakeSegmentLineFromTexts(std::string_view t1, std::string_view t2,
                                     std::string_view signedShift, long double scale,
                                     std::string_view source)
{
    // Only the times are trimmed; the shift text is taken exactly as the 13 bytes given.
    return Assemble(Trim(t1), Trim(t2), signedShift, scale, source);
}

std::string_view SegmentT1Text(std::string_view line) { return Columns(line, 1, 12); }
std::string_view SegmentT2Text(std::string_view line) { return Columns(line, 15, 12); }
std::string_view SegmentSignedShiftText(std::string_view line) { return Columns(line, 29, 13); }
std::string_view SegmentShiftText(std::string_view line) { return Columns(line, 30, 12); }
std::string_view SegmentScaleText(std::string_view line) { return Columns(line, 45, 7); }
std::string_view SegmentSource(std::string_view line)
{
    // npos means everything from byte 59 on, blanks included.
    return Columns(line, kSegmentSourceColumn, std::string_view::npos);
}

int32_t SegmentT1(std::string_view line) { return SrtTimeToMs(std::string(SegmentT1Text(line))); }
int32_t SegmentT2(std::string_view line) { return SrtTimeToMs(std::string(SegmentT2Text(line))); }

int32_t SegmentShift(std::string_view line)
{
    const int32_t magnitude = SrtTimeToMs(std::string(SegmentShiftText(line)));
    // Byte 29 is index 28. The size test keeps a short line from being read past its end, and the
    // magnitude comes from bytes 30-41 alone.
    const bool negative = line.size() >= 29 && line[28] == '-';
    return negative ? -magnitude : magnitude;
}

long double SegmentScale(std::string_view line) { return StrToFloat(SegmentScaleText(line)); }

SegmentValues ReadSegmentValues(std::string_view line)
{
    SegmentValues v;
    // Any raise discards v, so a caller gets all four values or none.
    v.t1 = SegmentT1(line);
    v.t2 = SegmentT2(line);
    v.shift = SegmentShift(line);
    v.scale = SegmentScale(line);
    return v;
}

} // namespace tl
