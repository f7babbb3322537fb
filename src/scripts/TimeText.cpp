#include "scripts/TimeText.h"

#include "platform/Exceptions.h"
#include "platform/Numbers.h"
#include "platform/Strings.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tl {
namespace {

// The usual case, all digits, read without the general integer rule (which gives the same).
// The caller has checked that the columns exist; their count is then a constant of the call.
bool AllDigits(std::string_view text, size_t from, size_t count, int32_t& value)
{
    return TryPlainDigits(std::string_view(text.data() + from, count), value);
}

// The places of an event line's first two commas, npos for each it lacks. Two library searches:
// the commas stand early in the line.
struct TwoCommas {
    size_t first, second;
};
TwoCommas FirstTwoCommas(std::string_view line)
{
    const size_t first = line.find(',');
    return {first, first == std::string_view::npos ? first : line.find(',', first + 1)};
}

// The rest of the line from `at` on, read as a time: the time text reads only as far as its
// hours need. 0 for a comma the line lacks.
int32_t TimeAfter(std::string_view line, size_t at)
{
    return at == std::string_view::npos ? 0 : SsaTimeToMs(line.substr(at + 1));
}

size_t LeadingDigits(std::string_view text)
{
    size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9')
        ++n;
    return n;
}

// Nearly every event time: one hour digit ("H:MM:SS.cc") and digits at every column read,
// taken in one step; SsaTimeToMs's rules give the same value for it. False for any other text.
bool TryOneDigitHour(std::string_view text, int32_t& ms)
{
    int32_t h, m, s, cs;
    if (text.size() < 10 || LeadingDigits(text.substr(0, 2)) != 1 || !AllDigits(text, 0, 1, h)
        || !AllDigits(text, 2, 2, m) || !AllDigits(text, 5, 2, s) || !AllDigits(text, 8, 2, cs))
        return false;
    ms = ((h * 60 + m) * 60 + s) * 1000 + cs * 10;
    return true;
}

// Minutes, seconds and hundredths at their columns after the last hour digit, which is
// column 1 of `rest` ("H:MM:SS.cc"), in milliseconds.
int64_t MinutesOnward(std::string_view rest)
{
    int32_t m, s, cs;
    if (rest.size() < 10 || !AllDigits(rest, 2, 2, m) || !AllDigits(rest, 5, 2, s)
        || !AllDigits(rest, 8, 2, cs)) {
        m = StrToInt(Columns(rest, 3, 2));
        s = StrToInt(Columns(rest, 6, 2));
        cs = StrToInt(Columns(rest, 9, 2));
    }
    return (int64_t{m} * 60 + s) * 1000 + int64_t{cs} * 10;
}

} // namespace

namespace {

// Two zero-padded digits of 0..99 at `at`, copied from a table of all hundred pairs.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();
void PutTwoDigits(char* at, int64_t v) { std::memcpy(at, &kDigitPairs[2 * v], 2); }

// The general forms (negative fields, long hours) are rare: made as a string, then copied.
template <class Append>
char* PutGeneral(char* at, Append append)
{
    std::string t;
    append(t);
    std::memcpy(at, t.data(), t.size());
    return at + t.size();
}

// Both time texts: hours (wrapping at 60, at least `HourDigits` digits), two-digit minutes and
// seconds, then `Separator` and the fraction of a second in `FractionDigits` digits, from a
// time counted in `PerSecond` units.
template <int64_t PerSecond, int HourDigits, char Separator, int FractionDigits>
char* PutClock(char* at, int64_t units)
{
    const int64_t seconds = units / PerSecond, minutes = seconds / 60, hours = minutes / 60;
    if (units >= 0 && (HourDigits == 2 || hours % 60 < 10)) {
        // Every field in range: the fixed characters, stored where they go.
        if (HourDigits == 2) {
            PutTwoDigits(at, hours % 60);
            at += 2;
        } else {
            *at++ = static_cast<char>('0' + hours % 60);
        }
        *at++ = ':';
        PutTwoDigits(at, minutes - hours * 60);
        at[2] = ':';
        PutTwoDigits(at + 3, seconds - minutes * 60);
        at[5] = Separator;
        at += 6;
        const int64_t fraction = units - seconds * PerSecond;
        if (FractionDigits == 3)
            *at++ = static_cast<char>('0' + fraction / 100);
        PutTwoDigits(at, fraction % 100);
        return at + 2;
    }
    return PutGeneral(at, [units](std::string& out) {
        AppendZeroPadded(out, (units / (3600 * PerSecond)) % 60, HourDigits);
        out += ':';
        AppendZeroPadded(out, (units / (60 * PerSecond)) % 60, 2);
        out += ':';
        AppendZeroPadded(out, (units / PerSecond) % 60, 2);
        out += Separator;
        AppendZeroPadded(out, units % PerSecond, FractionDigits);
    });
}

} // namespace

char* PutSrtTime(char* at, int64_t ms) { return PutClock<1000, 2, ',', 3>(at, ms); }

void AppendSrtTime(std::string& out, int64_t ms)
{
    AppendThrough(out, kTimeTextRoom, [ms](char* at) { return PutSrtTime(at, ms); });
}

std::string MsToSrtTime(int32_t ms)
{
    std::string s;
    AppendSrtTime(s, ms);
    return s;
}

int32_t SrtTimeToMs(std::string_view text)
{
    const int32_t h = StrToInt(Columns(text, 1, 2));
    const int32_t m = StrToInt(Columns(text, 4, 2));
    const int32_t s = StrToInt(Columns(text, 7, 2));
    const int32_t f = StrToInt(Columns(text, 10, 3));
    return ((h * 60 + m) * 60 + s) * 1000 + f;
}

char* PutSsaTime(char* at, int64_t ms)
{
    // Rounding the magnitude keeps negative values symmetric with the SRT form.
    const int64_t mag = std::llabs(ms);
    return PutClock<100, 1, '.', 2>(at, (ms < 0 ? -1 : 1) * ((mag + 5) / 10));
}

void AppendSsaTime(std::string& out, int64_t ms)
{
    AppendThrough(out, kTimeTextRoom, [ms](char* at) { return PutSsaTime(at, ms); });
}

std::string MsToSsaTime(int32_t ms)
{
    std::string s;
    AppendSsaTime(s, ms);
    return s;
}

bool TrySrtTimeToMs(std::string_view text, int32_t& ms)
{
    int32_t h, m, s, f;
    if (text.size() >= 12 && AllDigits(text, 0, 2, h) && AllDigits(text, 3, 2, m)
        && AllDigits(text, 6, 2, s) && AllDigits(text, 9, 3, f)) {
        ms = ((h * 60 + m) * 60 + s) * 1000 + f;
        return true;
    }
    if (!TryStrToInt(Columns(text, 1, 2), h) || !TryStrToInt(Columns(text, 4, 2), m)
        || !TryStrToInt(Columns(text, 7, 2), s) || !TryStrToInt(Columns(text, 10, 3), f))
        return false;
    ms = ((h * 60 + m) * 60 + s) * 1000 + f;
    return true;
}

int32_t SsaTimeToMs(std::string_view text)
{
    int32_t usual;
    if (TryOneDigitHour(text, usual))
        return usual;

    // Several converters write two-digit hours, and MsToSsaTime prints them from ten hours on:
    // hours are all the digits before the first ":", and the rest follows that colon as it
    // follows a one-digit hour. Any other text keeps the one-column reading.
    const size_t hourDigits = LeadingDigits(text);
    if (hourDigits < 2 || hourDigits == text.size() || text[hourDigits] != ':') {
        int32_t h;
        if (hourDigits == 0 || !AllDigits(text, 0, 1, h))
            h = StrToInt(Columns(text, 1, 1));
        return static_cast<int32_t>(int64_t{h} * 3600000 + MinutesOnward(text));
    }
    const int64_t h = StrToInt(text.substr(0, hourDigits));
    const int64_t ms = h * 3600000 + MinutesOnward(text.substr(hourDigits - 1));
    // No internal line holds a time past 32 bits.
    if (ms > INT32_MAX)
        throw EConvertError("\"" + std::string(text.substr(0, hourDigits + 9))
                            + "\" is an invalid integer");
    return static_cast<int32_t>(ms);
}

int32_t SsaLineStart(std::string_view line) { return TimeAfter(line, FirstTwoCommas(line).first); }
int32_t SsaLineEnd(std::string_view line) { return TimeAfter(line, FirstTwoCommas(line).second); }

bool SsaLineTimes(std::string_view line, int32_t& start, int32_t& end)
{
    const TwoCommas commas = FirstTwoCommas(line);
    if (commas.second == std::string_view::npos)
        return false;
    start = TimeAfter(line, commas.first);
    end = TimeAfter(line, commas.second);
    return true;
}

} // namespace tl
