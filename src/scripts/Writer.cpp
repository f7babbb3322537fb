#include "scripts/Writer.h"

#include "platform/StringList.h"
#include "platform/Strings.h"
#include "scripts/ScriptLine.h"
#include "scripts/TimeText.h"

#include <array>

namespace tl {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// Start and duration each fit 32 bits, their sum need not.
int64_t EndOf(int32_t start, int32_t duration) { return int64_t{start} + duration; }

bool IsBlank(std::string_view s) { return Trim(s).empty(); }

std::string DropBlankLines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (;;) {
        const size_t to = text.find(kCrLf, from);
        const std::string_view piece =
            text.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from);
        if (!IsBlank(piece)) {
            if (!out.empty())
                out += kCrLf;
            out += piece;
        }
        if (to == std::string_view::npos)
            break;
        from = to + kCrLf.size();
    }
    return out;
}

size_t TotalSize(const TStringList& lines)
{
    size_t total = 0;
    for (const std::string& line : lines.Items())
        total += line.size();
    return total;
}

} // namespace

void AppendSsaDialogue(std::string& out, std::string_view fields, int64_t start, int64_t end)
{
    std::array<std::string_view, 10> f{};
    size_t from = 0;
    int i = 0;
    for (; i < 9; ++i) {
        const size_t comma = fields.find(',', from);
        if (comma == std::string_view::npos)
            break;
        f[i] = fields.substr(from, comma - from);
        from = comma + 1;
    }
    f[i] = fields.substr(from);

    out += f[0].empty() ? std::string_view("Dialogue: Marked=0") : f[0];
    out += ',';
    AppendSsaTime(out, start);
    out += ',';
    AppendSsaTime(out, end);
    out += ',';
    out += f[3].empty() ? std::string_view("Default") : f[3];
    out += ',';
    out += f[4];
    for (int m = 5; m <= 7; ++m) {
        out += ',';
        out += f[m].size() == 4 ? f[m] : std::string_view("0000");
    }
    out += ',';
    out += f[8];
    out += ',';
    for (const char c : f[9]) {
        if (c == '\r')
            out += "\\N";
        else if (c != '\n')
            out += c;
    }
}

std::string MakeSsaDialogue(std::string_view fields, int32_t start, int32_t end)
{
    std::string out;
    out.reserve(fields.size() + 32);
    AppendSsaDialogue(out, fields, start, end);
    return out;
}

std::string SsaTextToSrt(std::string_view text)
{
    std::string s(text);
    if (s.find('\\') != std::string::npos) {
        s = ReplaceAll(s, "\\n", kCrLf);
        s = ReplaceAll(s, "\\N", kCrLf);
    }
    if (s.find('<') != std::string::npos) {
        for (const std::string_view tag : {"<b>", "<B>", "</B>", "</b>", "<i>", "<I>", "</I>", "</i>"})
            s = ReplaceAll(s, tag, {});
    }
    if (s.find(kCrLf) != std::string::npos)
        s = DropBlankLines(s);
    return s;
}

std::string FormatSrtFile(const TStringList& lines)
{
    std::string out;
    out.reserve(TotalSize(lines) + static_cast<size_t>(lines.Count()) * 48);
    const int count = lines.Count();
    for (int i = 0; i < count; ++i) {
        const std::string& line = lines.Get(i);
        const int32_t start = LineStart(line);
        const int64_t end = EndOf(start, LineDuration(line));
        out += std::to_string(i + 1);
        out += '\n';
        AppendSrtTime(out, start);
        out += " --> ";
        AppendSrtTime(out, end);
        out += '\n';
        const std::string_view text = PhraseTextOf(line);
        if (text.find_first_of("\\<\r") == std::string_view::npos)
            out += text; // nothing to convert: the common case
        else
            out += SsaTextToSrt(text);
        out += '\n';
        if (i + 1 < count)
            out += '\n';
    }
    return out;
}

std::string FormatSsaFile(std::string_view header, const TStringList& lines)
{
    std::string out;
    out.reserve(header.size() + TotalSize(lines) + static_cast<size_t>(lines.Count()) * 16);
    out += header;
    out += '\n';
    for (const std::string& line : lines.Items()) {
        const int32_t start = LineStart(line);
        AppendSsaDialogue(out, LineFields(line), start, EndOf(start, LineDuration(line)));
        out += '\n';
    }
    return out;
}

} // namespace tl
