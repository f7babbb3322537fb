#pragma once
// The segment line: the fixed-column text of one segment, as the segment list shows it and the
// scenario stores it. Every field sits at fixed byte positions; nothing splits at separators.
//
//   00:01:00,000..00:02:00,000, -00:00:02,500, x1.04271,  из: ep01.srt
//   1-12 T1    15-26 T2       29 sign, 30-41 shift   45-51 scale   59.. source name
//
// The two letters before the colon are the cp1251 bytes 0xE8 0xE7, so old scenario files read
// the same and the source name always starts at byte 59. A segment line is therefore bytes, not
// UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace tl {

// Bytes 52-58: comma, two blanks, the two cp1251 letters, colon, blank.
inline constexpr std::string_view kSegmentSourceMark = ",  \xE8\xE7: ";
// A new line before its source name: T1 0, T2 1000, shift +0, scale 1 (58 bytes).
inline constexpr std::string_view kSegmentTemplate =
    "00:00:00,000..00:00:01,000, +00:00:00,000, x1.00000,  \xE8\xE7: ";
inline constexpr size_t kSegmentSourceColumn = 59;

// The largest scale a segment may have, compared as a double: the double nearest to 9.9999.
inline constexpr double kMaxSegmentScale = 9.9999;

// Whether a segment made with this source name survives the scenario file: the segment list is
// stored joined by "/" as one text line, so a "/" or any byte below 0x20 (a line break) in the
// name would split or cut the stored segment. The empty name is storable.
bool IsStorableSegmentSource(std::string_view source);

// The template line followed by the source name.
std::string SegmentTemplateLine(std::string_view source);

// The scale as the line holds it: fixed notation, five decimals, "." whatever the locale.
// A negative zero prints as "0.00000": an eighth byte would move the source name off byte 59.
std::string FormatSegmentScale(long double scale);

// The shift as columns 29-41 hold it: "-" for a negative shift, "+" otherwise, then the SRT
// time text of its magnitude.
std::string SignedShiftText(int32_t shift);

// A line from millisecond values: T1, T2 and the shift's magnitude as SRT time texts, the
// sign "-" for a negative shift and "+" otherwise.
std::string MakeSegmentLine(int32_t t1, int32_t t2, int32_t shift, long double scale,
                            std::string_view source);

// A line from typed texts: T1 and T2 lose their outer blanks, `signedShift` is the 13-byte
// sign-and-magnitude text the value check leaves, the scale is printed as above.
std::string MakeSegmentLineFromTexts(std::string_view t1, std::string_view t2,
                                     std::string_view signedShift, long double scale,
                                     std::string_view source);

// Fixed columns of a line; a range past the end of the line gives what is there, or nothing.
std::string_view SegmentT1Text(std::string_view line);          // 1-12
std::string_view SegmentT2Text(std::string_view line);          // 15-26
std::string_view SegmentSignedShiftText(std::string_view line); // 29-41, sign and magnitude
std::string_view SegmentShiftText(std::string_view line);       // 30-41, magnitude only
std::string_view SegmentScaleText(std::string_view line);       // 45-51, without the "x"
std::string_view SegmentSource(std::string_view line);          // 59 to the end, untrimmed

// The values as the build and the highlight read them. Times go through SrtTimeToMs and the
// scale through the "." text-to-float rule; either raises EConvertError on a bad field.
int32_t SegmentT1(std::string_view line);
int32_t SegmentT2(std::string_view line);
// Negative exactly when byte 29 is "-"; any other byte there means positive.
int32_t SegmentShift(std::string_view line);
// Kept at the full extended precision of the conversion.
long double SegmentScale(std::string_view line);

struct SegmentValues {
    int32_t t1 = 0;
    int32_t t2 = 0;
    int32_t shift = 0;
    long double scale = 1;
};

// T1, T2, shift and scale, read in that order (the first bad field raises).
SegmentValues ReadSegmentValues(std::string_view line);

} // namespace tl
