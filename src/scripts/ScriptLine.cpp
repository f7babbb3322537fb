#include "scripts/ScriptLine.h"

#include <cstdint>

#include "platform/ByteSearch.h"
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

int EventFieldCommas(std::string_view fields, size_t (&at)[kEventFieldCommas])
{
    int n = 0;
    ForEachByteOf<','>(fields.data(), fields.data() + fields.size(), [&](const char* comma) {
        at[n] = static_cast<size_t>(comma - fields.data());
        return ++n < kEventFieldCommas;
    });
    return n;
}

std::string_view PhraseTextOf(std::string_view line)
{
    size_t commas[kEventFieldCommas];
    return EventFieldCommas(line, commas) == kEventFieldCommas ? line.substr(commas[kEventFieldCommas - 1] + 1)
                                                               : std::string_view();
}

} // namespace tl
