#pragma once
// Byte-string helpers. Every text is bytes; nothing here depends on the C locale.
#include <string>
#include <string_view>
#include <vector>

namespace tl {

// Removes every byte of value 32 or below at both ends (or at one end).
std::string_view Trim(std::string_view s);
std::string_view TrimLeft(std::string_view s);
std::string_view TrimRight(std::string_view s);

// ASCII letters only; every other byte stays.
std::string UpperCaseAscii(std::string_view s);
bool SameTextAscii(std::string_view a, std::string_view b);

// Of `count` names, `nameAt(i)` each, the one spelt as `text` byte for byte, else the first
// equal to it ignoring ASCII case, else -1: "ep01" and "EP01" are two files on Linux, and the
// one spelt as the text is the one meant.
template <class NameAt>
int IndexOfName(int count, NameAt nameAt, std::string_view text)
{
    int sameButCase = -1;
    for (int i = 0; i < count; ++i) {
        const auto& name = nameAt(i);
        if (std::string_view(name) == text)
            return i;
        if (sameButCase == -1 && SameTextAscii(name, text))
            sameButCase = i;
    }
    return sameButCase;
}

inline int IndexOfName(const std::vector<std::string>& names, std::string_view text)
{
    return IndexOfName(static_cast<int>(names.size()),
                       [&names](int i) -> const std::string& { return names[static_cast<size_t>(i)]; }, text);
}

// The string list's comparison: A-Z and 0xC0-0xDE except 0xD7 fold to the byte 0x20 higher,
// then bytes compare as unsigned; a prefix sorts first. Returns <0, 0 or >0.
int CompareTextAnsi(std::string_view a, std::string_view b);
unsigned char FoldAnsi(unsigned char c);

// The one rule for cutting a text held in memory into lines, read one at a time: a line ends at
// CR LF, a lone CR or a lone LF, the end is not part of the line, LF CR is two ends, and the
// last line needs none. Reading at the end yields an empty line.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    std::string_view ReadLine();

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// Every line of the text by LineReader's rule: a break at the very end adds no empty line, and
// an empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view text);

// Replaces every occurrence of `from` (exact bytes, left to right, not looking again at what
// was put in). An empty `from` changes nothing.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);

// The bytes of fixed columns: `count` bytes from the 1-based column `first`; a range past the
// end gives what exists there, maybe nothing.
std::string_view Columns(std::string_view text, size_t first, size_t count);

// Appends what `put(at)` writes at `at` and returns the end of: room is made for `room` bytes,
// the most it may write, and cut to what it wrote. One size check for a text of many pieces.
template <class Put>
void AppendThrough(std::string& out, size_t room, Put put)
{
    const size_t at = out.size();
    out.resize(at + room);
    char* const end = put(out.data() + at);
    out.resize(static_cast<size_t>(end - out.data()));
}

} // namespace tl
