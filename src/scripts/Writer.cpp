#include "scripts/Writer.h"

#include "platform/ByteSearch.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/StringList.h"
#include "platform/Strings.h"
#include "scripts/PhraseTable.h"
#include "scripts/ScriptLine.h"
#include "scripts/TimeText.h"

#include <array>
#include <charconv>
#include <cstring>

namespace tl {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// Start and duration each fit 32 bits, their sum need not.
int64_t EndOf(int32_t start, int32_t duration) { return int64_t{start} + duration; }

bool IsBlank(std::string_view s) { return Trim(s).empty(); }
bool IsInk(char c) { return static_cast<unsigned char>(c) > ' '; }

// Drops from s[0, n) the lines between CR LF pairs that are blank, in place (what is kept
// never runs ahead of what is read); the new length is returned.
size_t DropBlankLines(char* s, size_t n)
{
    const std::string_view all(s, n);
    size_t kept = 0;
    bool any = false;
    size_t from = 0;
    for (;;) {
        const size_t to = all.find(kCrLf, from);
        const size_t length = (to == std::string_view::npos ? n : to) - from;
        if (!IsBlank(all.substr(from, length))) {
            if (any) {
                s[kept++] = '\r';
                s[kept++] = '\n';
            }
            std::memmove(s + kept, s + from, length);
            kept += length;
            any = true;
        }
        if (to == std::string_view::npos)
            return kept;
        from = to + kCrLf.size();
    }
}

// Tags go before blank lines are looked for: taking one out can leave a line blank.
size_t DropTagsAndBlankLines(char* s, size_t n)
{
    if (std::string_view(s, n).find('<') != std::string_view::npos) {
        std::string t(s, n);
        for (const std::string_view tag : {"<b>", "<B>", "</B>", "</b>", "<i>", "<I>", "</I>", "</i>"})
            t = ReplaceAll(t, tag, {});
        std::memcpy(s, t.data(), t.size());
        n = t.size();
    }
    return std::string_view(s, n).find(kCrLf) != std::string_view::npos ? DropBlankLines(s, n) : n;
}

char* PutBytes(char* o, std::string_view s)
{
    if (!s.empty()) // an empty view may have no bytes at all to point at
        std::memcpy(o, s.data(), s.size());
    return o + s.size();
}

// A phrase text as SRT text at `o`, which has room for text.size() bytes (the result is never
// longer); the end is returned. One pass turns "\n" and "\N" into CR LF and notes whether a
// line came out blank; tags and CR bytes, which are rare, take the general way after it.
char* PutSsaTextAsSrt(char* o, std::string_view text)
{
    char* const first = o;
    const char* p = text.data();
    const char* const end = p + text.size();
    bool ink = false;    // the current line has a byte past the blank ones
    bool blank = false;  // a line before it had none
    bool breaks = false; // a CR LF was made
    bool general = false;
    for (;;) {
        const char* const special = FindAnyByte<'\\', '<', '\r'>(p, end);
        o = PutBytes(o, std::string_view(p, static_cast<size_t>(special - p)));
        for (; !ink && p < special; ++p)
            ink = IsInk(*p);
        if (special == end)
            break;
        p = special + 1;
        if (*special == '\\' && p < end && (*p == 'n' || *p == 'N')) {
            // Neither replacement can make or break the other's pairs: one pass does both.
            *o++ = '\r';
            *o++ = '\n';
            ++p;
            blank |= !ink;
            ink = false;
            breaks = true;
        } else {
            *o++ = *special;
            ink |= IsInk(*special);
            general |= *special != '\\';
        }
    }
    const size_t n = static_cast<size_t>(o - first);
    if (general)
        return first + DropTagsAndBlankLines(first, n);
    if (breaks && (blank || !ink))
        return first + DropBlankLines(first, n);
    return o;
}

// The SSA event line at `o`, which has room for SsaDialogueRoom(fields) bytes; the end is
// returned.
size_t SsaDialogueRoom(std::string_view fields) { return 2 * fields.size() + 96; }
char* PutSsaDialogue(char* o, std::string_view fields, int64_t start, int64_t end)
{
    std::array<std::string_view, kEventFieldCommas + 1> f{};
    size_t commas[kEventFieldCommas];
    const int count = EventFieldCommas(fields, commas);
    size_t from = 0;
    for (int i = 0; i < count; ++i) {
        f[i] = fields.substr(from, commas[i] - from);
        from = commas[i] + 1;
    }
    f[count] = fields.substr(from);

    o = PutBytes(o, f[0].empty() ? std::string_view("Dialogue: Marked=0") : f[0]);
    *o++ = ',';
    o = PutSsaTime(o, start);
    *o++ = ',';
    o = PutSsaTime(o, end);
    *o++ = ',';
    o = PutBytes(o, f[3].empty() ? std::string_view("Default") : f[3]);
    *o++ = ',';
    o = PutBytes(o, f[4]);
    for (int m = 5; m <= 7; ++m) {
        *o++ = ',';
        o = PutBytes(o, f[m].size() == 4 ? f[m] : std::string_view("0000"));
    }
    *o++ = ',';
    o = PutBytes(o, f[8]);
    *o++ = ',';
    // Copied in runs between the line-break bytes: CR becomes "\N", LF goes.
    const std::string_view text = f[9];
    const char* p = text.data();
    const char* const last = p + text.size();
    for (;;) {
        const char* const lineBreak = FindAnyByte<'\r', '\n'>(p, last);
        o = PutBytes(o, std::string_view(p, static_cast<size_t>(lineBreak - p)));
        if (lineBreak == last)
            return o;
        if (*lineBreak == '\r') {
            *o++ = '\\';
            *o++ = 'N';
        }
        p = lineBreak + 1;
    }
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
    constexpr size_t kRoom = 20 + 1 + 2 * kTimeTextRoom + 5 + 1 + 2; // and the text
    AppendThrough(out, kRoom + text.size(), [&](char* o) {
        o = std::to_chars(o, o + 20, number).ptr;
        *o++ = '\n';
        o = PutSrtTime(o, start);
        o = PutBytes(o, " --> ");
        o = PutSrtTime(o, EndOf(start, duration));
        *o++ = '\n';
        o = PutSsaTextAsSrt(o, text);
        *o++ = '\n';
        if (!last)
            *o++ = '\n';
        return o;
    });
}

void AppendSsaPhrase(std::string& out, int32_t start, int32_t duration, std::string_view fields)
{
    AppendThrough(out, SsaDialogueRoom(fields) + 1, [&](char* o) {
        o = PutSsaDialogue(o, fields, start, EndOf(start, duration));
        *o++ = '\n';
        return o;
    });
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
    // Output files land in a folder that may have come from an archive: a link planted where an
    // output goes is replaced, never written through.
    WriteFileAtomicInPieces(
        path,
        [&](const WritePiece& write) {
            std::string buffer;
            FileText text(buffer, &write);
            if (header.empty())
                WriteSrt(phrases, text);
            else
                WriteSsa(header, phrases, text);
        },
        LinkRule::ReplaceEntry);
}

} // namespace

void AppendSsaDialogue(std::string& out, std::string_view fields, int64_t start, int64_t end)
{
    AppendThrough(out, SsaDialogueRoom(fields), [&](char* o) { return PutSsaDialogue(o, fields, start, end); });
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
    AppendThrough(out, text.size(), [&](char* o) { return PutSsaTextAsSrt(o, text); });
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
    return ScriptFileNameWithHeader(fileName, !header.empty());
}

std::string ScriptFileNameWithHeader(std::string_view fileName, bool hasHeader)
{
    return ChangeFileExt(fileName, hasHeader ? ".ssa" : ".srt");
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
