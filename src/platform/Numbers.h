#pragma once
// Number texts, independent of the process locale.
#include <cstdint>
#include <string>
#include <string_view>

namespace tl {

// Text to 32-bit integer: optional leading blanks and tabs, optional "+" or "-", optional radix
// mark ("$" or "0x"/"0X" hexadecimal, "%" binary, "&" octal), one or more digits of that radix
// and nothing after them; the value must fit in 32 bits. Otherwise EConvertError with
// "\"<text>\" is an invalid integer".
int32_t StrToInt(std::string_view s);
bool TryStrToInt(std::string_view s, int32_t& value);

// Text to float with "." as decimal separator: outer blanks ignored, optional sign, digits with
// an optional fraction, optional exponent. Otherwise EConvertError with
// "\"<text>\" is an invalid float". The value keeps the full extended precision.
long double StrToFloat(std::string_view s);
bool TryStrToFloat(std::string_view s, long double& value);

// Fixed notation with `decimals` digits after ".", rounded (as printf "%.Nf" would, with ".").
std::string FloatToStrFixed(long double v, int decimals);
// General form with up to 15 significant digits, no trailing zeros, "." as separator;
// scientific form "1.5E-5" / "1E20" where the exponent is below -4 or 15 and above.
std::string FloatToStrGeneral(long double v);

// A text of one to ten plain decimal digits (nothing else) whose value fits in 32 bits: the
// common case of the fixed time columns, read without the general rule (which gives the same
// value for it). False for anything else; the caller then uses StrToInt.
// Inline: the readers call it on fields of a fixed width, and a known width unrolls the loop.
inline bool TryPlainDigits(std::string_view s, int32_t& value)
{
    if (s.empty() || s.size() > 10)
        return false;
    int64_t v = 0;
    for (const char c : s) {
        const unsigned d = static_cast<unsigned char>(c) - unsigned('0');
        if (d > 9)
            return false;
        v = v * 10 + d;
    }
    if (v > INT32_MAX)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

std::string IntToStr(int64_t v);
// Appends printf's "%.<digits>d" of `v`: at least `digits` digits, zero-padded, "-" before a
// negative value.
void AppendZeroPadded(std::string& out, int64_t v, int digits);

} // namespace tl
