#include "scripts/ScriptLine.h"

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

int32_t LineStart(std::string_view line) { return StrToInt(line.substr(0, 10)); }

int32_t LineDuration(std::string_view line)
{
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
