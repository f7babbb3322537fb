/*
 * Trimming, ASCII case handling, ANSI-folded comparison and line splitting on byte strings. The
 * views that trimming, ReadLine and Columns return point into the caller's text and live only as
 * long as it does. CompareTextAnsi is the order the string list sorts and searches by.
 */
#include "platform/Strings.h"

namespace tl {

namespace {
// Every control byte counts as blank, tab and NUL included, besides the space.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
// Only 'a' to 'z' change; bytes above 127 are left as they are.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
} // namespace

std::string_view TrimLeft(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return s.substr(i);
}

std::string_view TrimRight(std::string_view s)
{
    size_t n = s.size();
    while (n > 0 && IsBlank(s[n - 1]))
        --n;
    return s.substr(0, n);
}

std::string_view Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

std::string UpperCaseAscii(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = UpperAscii(c);
    return r;
}

bool SameTextAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    return true;
}

unsigned char FoldAnsi(unsigned char c)
{
    // Folding goes to lower case, so '_' (0x5F) sorts before letters: "A_" comes before "AB".
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    // Latin-1 capitals 0xC0 to 0xDE fold too, except 0xD7, the multiplication sign, which has no
    // case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    return c;
}

int CompareTextAnsi(std::string_view a, std::string_view b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = FoldAnsi(static_cast<unsigned char>(a[i]));
        const unsigned char y = FoldAnsi(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With equal folded bytes up to the shorter length, the shorter text comes first: "ab" before
    // "abc".
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string_view LineReader::ReadLine()
{
    const size_t start = pos_;
    size_t i = pos_;
    const size_t n = text_.size();
    while (i < n && text_[i] != '\n' && text_[i] != '\r')
        ++i;
    const std::string_view line = text_.substr(start, i - start);
    // CR followed by LF is consumed as one break and a lone CR or LF as one each, so "a\r\rb"
    // yields "a", "" and "b"; at the end of the text no break is skipped.
    if (i < n) {
        if (text_[i] == '\r' && i + 1 < n && text_[i + 1] == '\n')
            i += 2;
        else
            ++i;
    }
    pos_ = i;
    return line;
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    for (LineReader reader(text); !reader.AtEnd();)
        lines.emplace_back(reader.ReadLine());
    return lines;
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to)
{
    if (from.empty())
        return std::string(s);
    std::string r;
    r.reserve(s.size());
    size_t pos = 0;
    for (;;) {
        // The search resumes after each replacement, so replaced text is not scanned again:
        // ReplaceAll("aaa", "aa", "a") gives "aa".
        const size_t hit = s.find(from, pos);
        if (hit == std::string_view::npos)
            break;
        r.append(s.substr(pos, hit - pos));
        r.append(to);
        pos = hit + from.size();
    }
    r.append(s.substr(pos));
    return r;
}

std::string_view Columns(std::string_view text, size_t first, size_t count)
{
    // `first` counts from 1; 0 or a column past the end gives an empty view, and substr clips
    // `count`: Columns("abcdef", 3, 2) is "cd".
    if (first == 0 || first - 1 >= text.size())
        return {};
    return text.substr(first - 1, count);
}

} // namespace tl
