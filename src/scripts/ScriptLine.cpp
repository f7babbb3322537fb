#include "scripts/ScriptLine.h"

#include <cstdint>

#include "platform/Numbers.h"

namespace tl {
namespace {

// The readers always write ten plain digits; those skip the general text-to-integer rule,
// which every segment of a build would otherwise run on every phrase of its source.
// Anything else (a sign, blanks, a value past 32 bits, a short line) goes through that rule.
bool TenDigits(std::string_view line, size_t from, int32_t& value)
{
    return line.size() >= from + 10 && TryPlainDigits(line.substr(from, 10), value);
}

} // namespace

void AppendLineTimes(std::string& out, int32_t start, int32_t duration)
{
    AppendZeroPadded(out, start, 10);
    AppendZeroPadded(out, duration, 10);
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
    // A plain loop: the fields before the text are short, and a search call per comma costs
    // more than the bytes it skips.
    int commas = 0;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == ',' && ++commas == 9)
            return line.substr(i + 1);
    return {};
}

} // namespace tl
