/*
 * Converts between numbers and their texts without the process locale: integers with radix marks,
 * floats whose form is checked by hand before std::from_chars, and output from std::to_chars
 * reshaped into the stored files' forms. Each Str* function wraps its Try* counterpart and turns a
 * false into EConvertError naming the text.
 */
#include "platform/Numbers.h"

#include <charconv>
#include <cmath>

#include "platform/Exceptions.h"
#include "platform/Strings.h"

namespace tl {

namespace {

// Letters of either case count as digits 10 to 35, and 99 lies above every base used, so any other
// byte fails the `d >= base` test below; 'f' gives 15, which base 16 accepts and base 10 rejects.
int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

} // namespace

bool TryStrToInt(std::string_view s, int32_t& value)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    int base = 10;
    // A "0" without a following "x" stays an ordinary decimal digit, so "017" reads as 17, not
    // octal.
    if (i < s.size()) {
        switch (s[i]) {
        case '$': base = 16; ++i; break;
        case '%': base = 2; ++i; break;
        case '&': base = 8; ++i; break;
        case '0':
            if (i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
                base = 16;
                i += 2;
            }
            break;
        default: break;
        }
    }
    // Nothing after the sign or radix mark fails: "-", "$" and "0x" alone are rejected. Trailing
    // blanks are not skipped, so "12 " fails on the blank's digit value.
    if (i >= s.size())
        return false;
    // Decimal values must fit the signed range; the other radixes may use all 32 bits, so
    // "$FFFFFFFF" is -1 as the stored configuration files expect.
    const uint64_t limit = base == 10 ? (negative ? 2147483648ULL : 2147483647ULL) : 0xFFFFFFFFULL;
    uint64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        const int d = DigitValue(s[i]);
        if (d >= base)
            return false;
        magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        // Checking after each digit keeps the magnitude below limit times base plus base, well
        // inside 64 bits, so it never wraps; "2147483648" passes only with a "-".
        if (magnitude > limit)
            return false;
    }
    const uint32_t bits = static_cast<uint32_t>(magnitude);
    // The negation wraps in unsigned arithmetic: "-2147483648" gives 0 - 0x80000000 = 0x80000000,
    // which is INT32_MIN, and "$FFFFFFFF" keeps its bits and reads as -1.
    value = static_cast<int32_t>(negative ? 0U - bits : bits);
    return true;
}

int32_t StrToInt(std::string_view s)
{
    int32_t v = 0;
    if (!TryStrToInt(s, v))
        throw EConvertError("\"" + std::string(s) + "\" is an invalid integer");
    return v;
}

bool TryStrToFloat(std::string_view s, long double& value)
{
    // Outer blanks are any bytes up to 32 (see Trim); inner ones make the form check below fail.
    std::string_view t = Trim(s);
    if (t.empty())
        return false;
    bool negative = false;
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    // Check the form ourselves: from_chars alone would also take "inf", "nan" and hex floats.
    size_t i = 0;
    size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') { ++i; ++digits; }
    // Digits on either side of "." count together, so "5." and ".5" pass while "." alone does not.
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') { ++i; ++digits; }
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') { ++i; ++expDigits; }
        // An "e" must be followed by at least one digit: "1e" and "1e+" fail.
        if (expDigits == 0)
            return false;
    }
    if (i != t.size())
        return false;
    long double v = 0;
    // The sign was removed before parsing and is put back afterwards, so "-0" gives negative zero;
    // an exponent too large for long double fails on the error code or the finiteness check.
    const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (res.ec != std::errc() || res.ptr != t.data() + t.size() || !std::isfinite(v))
        return false;
    value = negative ? -v : v;
    return true;
}

long double StrToFloat(std::string_view s)
{
    long double v = 0;
    if (!TryStrToFloat(s, v))
        throw EConvertError("\"" + std::string(s) + "\" is an invalid float");
    return v;
}

std::string FloatToStrFixed(long double v, int decimals)
{
    char buf[128];
    // A fixed form longer than the 128-byte buffer, such as that of 1e200 (over 200 digits), makes
    // to_chars fail and yields "0".
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return "0";
    return std::string(buf, res.ptr);
}

std::string FloatToStrGeneral(long double v)
{
    char buf[128];
    // With 15 significant digits, general format switches to scientific when the exponent is below
    // -4 or at least 15, and drops trailing zeros.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    if (res.ec != std::errc())
        return "0";
    std::string s(buf, res.ptr);
    const size_t e = s.find('e');
    if (e == std::string::npos)
        return s;
    // "1.5e+20" -> "1.5E20", "1e-05" -> "1E-5".
    std::string mantissa = s.substr(0, e);
    std::string exponent = s.substr(e + 1);
    std::string sign;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
        if (exponent[0] == '-')
            sign = "-";
        exponent.erase(0, 1);
    }
    // Leading zeros of the exponent go but one digit stays, so "e+00" becomes "E0"; a "+" is
    // dropped, a "-" kept.
    while (exponent.size() > 1 && exponent[0] == '0')
        exponent.erase(0, 1);
    return mantissa + "E" + sign + exponent;
}

std::string IntToStr(int64_t v)
{
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

void AppendZeroPadded(std::string& out, int64_t v, int digits)
{
    const bool negative = v < 0;
    // Taking the magnitude in unsigned arithmetic also handles INT64_MIN, whose positive value
    // does not fit in int64_t.
    const uint64_t magnitude = negative ? 0ULL - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    const size_t length = static_cast<size_t>(res.ptr - buf);
    // The sign comes before the padding: v = -7 with digits 3 gives "-007"; when `digits` is no
    // more than the length, nothing is padded.
    if (negative)
        out += '-';
    if (static_cast<int>(length) < digits)
        out.append(static_cast<size_t>(digits) - length, '0');
    out.append(buf, length);
}

} // namespace tl
