#include "scripts/Writer.h"

#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/StringList.h"
#include "platform/Strings.h"
#include "scripts/PhraseTable.h"
#include "scripts/ScriptLine.h"
#include "scripts/TimeText.h"

#include <array>

namespace tl {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// Start and duration each fit 32 bits, their sum need not.
int64_t EndOf(int32_t start, int32_t duration) { return int64_t{start} + duration; }

bool IsBlank(std::string_view s) { return Trim(s).empty(); }

bool HasAny(std::string_view s, char a, char b, char c)
{
    for (const char x : s)
        if (x == a || x == b || x == c)
            return true;
    return false;
}

// A line between CR LF pairs that DropBlankLines would drop.
bool HasBlankLine(std::string_view text)
{
    size_t from = 0;
    for (;;) {
        const size_t to = text.find(kCrLf, from);
        if (IsBlank(text.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from)))
            return true;
        if (to == std::string_view::npos)
            return false;
        from = to + kCrLf.size();
    }
}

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

// What a file is written in: pieces of about this size go to the file as they fill. Larger
// pieces save no time worth their memory.
constexpr size_t kPieceSize = size_t{256} << 10;

// The text of a file as it is made: kept whole when there is no writer, otherwise handed to
// it in pieces so that the whole text is never in memory.
class FileText {
public:
    explicit FileText(std::string& out, const WritePiece* write = nullptr) : out_(out), write_(write)
    {
        if (write_)
            out_.reserve(kPieceSize + kPieceSize / 4);
    }
    std::string& Out() { return out_; }
    // After each phrase: a full piece goes out.
    void Spill()
    {
        if (write_ && out_.size() >= kPieceSize)
            Flush();
    }
    void Flush()
    {
        if (write_ && !out_.empty()) {
            (*write_)(out_);
            out_.clear();
        }
    }

private:
    std::string& out_;
    const WritePiece* write_;
};

// Rows 1-4 of a phrase in an SRT file; `text` is its phrase text.
void AppendSrtPhrase(std::string& out, size_t number, int32_t start, int32_t duration,
                     std::string_view text, bool last)
{
    const int64_t end = EndOf(start, duration);
    AppendZeroPadded(out, static_cast<int64_t>(number), 1);
    out += '\n';
    AppendSrtTime(out, start);
    out += " --> ";
    AppendSrtTime(out, end);
    out += '\n';
    AppendSsaTextAsSrt(out, text);
    out += '\n';
    if (!last)
        out += '\n';
}

void AppendSsaPhrase(std::string& out, int32_t start, int32_t duration, std::string_view fields)
{
    AppendSsaDialogue(out, fields, start, EndOf(start, duration));
    out += '\n';
}

// Phrase i of either form a script is written from. A string list's line gives its times from
// their columns, each read as the readers do (the start first); its fields follow column 20,
// and the times hold no comma, so the phrase text of the fields is that of the line.
size_t CountOf(const TStringList& lines) { return static_cast<size_t>(lines.Count()); }
Phrase PhraseAt(const TStringList& lines, size_t i)
{
    const std::string& line = lines.Get(static_cast<int>(i));
    return {LineStart(line), LineDuration(line), LineFields(line)};
}

// Records taken in their sorted order.
struct OrderedPhrases {
    const std::vector<Phrase>& phrases;
    const std::vector<size_t>& order;
};
size_t CountOf(const OrderedPhrases& p) { return p.order.size(); }
Phrase PhraseAt(const OrderedPhrases& p, size_t i)
{
    // Sorted phrases of a shuffled source lie all over their tables: asking for a record and for
    // the fields of an earlier-asked one some phrases ahead hides most of the wait for memory.
    constexpr size_t kAhead = 16;
    if (i + 2 * kAhead < p.order.size())
        __builtin_prefetch(&p.phrases[p.order[i + 2 * kAhead]]);
    if (i + kAhead < p.order.size()) {
        // Both ends: fields of a phrase mostly span two cache lines.
        const std::string_view fields = p.phrases[p.order[i + kAhead]].fields;
        if (!fields.empty()) {
            __builtin_prefetch(fields.data());
            __builtin_prefetch(fields.data() + fields.size() - 1);
        }
    }
    return p.phrases[p.order[i]];
}

template <class Phrases>
void WriteSrt(const Phrases& phrases, FileText& text)
{
    const size_t count = CountOf(phrases);
    for (size_t i = 0; i < count; ++i) {
        const Phrase p = PhraseAt(phrases, i);
        AppendSrtPhrase(text.Out(), i + 1, p.start, p.duration, PhraseTextOf(p.fields), i + 1 == count);
        text.Spill();
    }
    text.Flush();
}

template <class Phrases>
void WriteSsa(std::string_view header, const Phrases& phrases, FileText& text)
{
    text.Out() += header;
    text.Out() += '\n';
    const size_t count = CountOf(phrases);
    for (size_t i = 0; i < count; ++i) {
        const Phrase p = PhraseAt(phrases, i);
        AppendSsaPhrase(text.Out(), p.start, p.duration, p.fields);
        text.Spill();
    }
    text.Flush();
}

template <class Phrases>
void WriteFile(const std::string& path, std::string_view header, const Phrases& phrases)
{
    WriteFileAtomicInPieces(path, [&](const WritePiece& write) {
        std::string buffer;
        FileText text(buffer, &write);
        if (header.empty())
            WriteSrt(phrases, text);
        else
            WriteSsa(header, phrases, text);
    });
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
    // Appended in runs between the line-break bytes, not byte by byte.
    const std::string_view text = f[9];
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        out.append(text.data() + run, i - run);
        if (text[i] == '\r')
            out += "\\N";
        run = i + 1;
    }
    out.append(text.data() + run, text.size() - run);
}

std::string MakeSsaDialogue(std::string_view fields, int32_t start, int32_t end)
{
    std::string out;
    out.reserve(fields.size() + 32);
    AppendSsaDialogue(out, fields, start, end);
    return out;
}

void AppendSsaTextAsSrt(std::string& out, std::string_view text)
{
    if (!HasAny(text, '\\', '<', '\r')) {
        out += text; // nothing to convert: the common case
        return;
    }
    // "\n" and "\N" in one pass: neither replacement can make or break the other's pairs.
    const size_t from = out.size();
    size_t done = 0;
    for (size_t i = text.find('\\'); i != std::string_view::npos; i = text.find('\\', i)) {
        if (i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'N')) {
            out.append(text.data() + done, i - done);
            out += kCrLf;
            done = i + 2;
            i += 2;
        } else {
            ++i;
        }
    }
    out.append(text.data() + done, text.size() - done);
    const std::string_view converted = std::string_view(out).substr(from);
    const bool tags = converted.find('<') != std::string_view::npos;
    if (!tags && !HasBlankLine(converted))
        return;
    std::string t(converted);
    out.resize(from);
    if (tags) {
        for (const std::string_view tag : {"<b>", "<B>", "</B>", "</b>", "<i>", "<I>", "</I>", "</i>"})
            t = ReplaceAll(t, tag, {});
    }
    if (t.find(kCrLf) != std::string::npos)
        t = DropBlankLines(t);
    out += t;
}

std::string SsaTextToSrt(std::string_view text)
{
    std::string s;
    s.reserve(text.size() + 8);
    AppendSsaTextAsSrt(s, text);
    return s;
}

std::string FormatSrtFile(const TStringList& lines)
{
    std::string out;
    out.reserve(TotalSize(lines) + static_cast<size_t>(lines.Count()) * 48);
    FileText text(out);
    WriteSrt(lines, text);
    return out;
}

std::string FormatSsaFile(std::string_view header, const TStringList& lines)
{
    std::string out;
    out.reserve(header.size() + TotalSize(lines) + static_cast<size_t>(lines.Count()) * 16);
    FileText text(out);
    WriteSsa(header, lines, text);
    return out;
}

std::string ScriptFileName(std::string_view fileName, std::string_view header)
{
    return ChangeFileExt(fileName, header.empty() ? ".srt" : ".ssa");
}

void WriteScriptFile(const std::string& path, std::string_view header, const TStringList& lines)
{
    WriteFile(path, header, lines);
}

void WriteScriptFile(const std::string& path, std::string_view header, const std::vector<Phrase>& phrases,
                     const std::vector<size_t>& order)
{
    WriteFile(path, header, OrderedPhrases{phrases, order});
}

} // namespace tl
