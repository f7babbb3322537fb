#include "scripts/ScriptLine.h"

#include <cstdint>

#include "platform/Numbers.h"

namespace tl {
namespace {

void AppendTenDigits(std::string& out, int32_t v)
{
    int64_t x = v;
    if (x < 0) {
        out += '-';
        x = -x;
    }
    char buf[10];
    for (int i = 9; i >= 0; --i) {
        buf[i] = static_cast<char>('0' + x % 10);
        x /= 10;
    }
    out.append(buf, 10);
}

// The readers always write ten plain digits; those skip the general text-to-integer rule,
// which every segment of a build would otherwise run on every phrase of its source.
// Anything else (a sign, blanks, a value past 32 bits, a short line) goes through that rule.
bool TenDigits(std::string_view line, size_t from, int32_t& value)
{
    if (line.size() < from + 10)
        return false;
    int64_t v = 0;
    for (size_t i = from; i < from + 10; ++i) {
        const unsigned digit = static_cast<unsigned char>(line[i]) - unsigned('0');
        if (digit > 9)
            return false;
        v = v * 10 + digit;
    }
    if (v > INT32_MAX)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

} // namespace

void AppendLineTimes(std::string& out, int32_t start, int32_t duration)
{
    AppendTenDigits(out, start);
    AppendTenDigits(out, duration);
}

std::string MakeScriptLine(int32_t start, int32_t duration, std::string_view fields)
{
    std::string line;
    line.reserve(kScriptLineFieldsColumn + fields.size());
    AppendLineTimes(line, start, duration);
    line += fields;
    return line;
}

int32_t LineStart(std::string_view line)
{
    int32_t v = 0;
    return TenDigits(line, 0, v) ? v : StrToInt(line.substr(0, 10));
}

int32_t LineDuration(std::string_view line)
{
    int32_t v = 0;
    if (TenDigits(line, 10, v))
        return v;
    return StrToInt(line.size() > 10 ? line.substr(10, 10) : std::string_view());
}

std::string_view LineFields(std::string_view line)
{
    return line.size() > kScriptLineFieldsColumn ? line.substr(kScriptLineFieldsColumn)
                                                 : std::string_view();
}

std::string_view PhraseTextOf(std::string_view line)
{
    size_t pos = std::string_view::npos;
    for (int i = 0; i < 9; ++i) {
        pos = line.find(',', pos + 1);
        if (pos == std::string_view::npos)
            return {};
    }
    return line.substr(pos + 1);
}

} // namespace tl
