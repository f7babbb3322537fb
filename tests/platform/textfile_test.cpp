#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"

namespace tl {
namespace {

ChunkedLineReader::Source FromMemory(std::string_view text)
{
    return [text, pos = size_t{0}](char* buffer, size_t capacity) mutable {
        const size_t n = std::min(capacity, text.size() - pos);
        std::copy_n(text.data() + pos, n, buffer);
        pos += n;
        return n;
    };
}

std::vector<std::string> AllLines(auto& reader)
{
    std::vector<std::string> lines;
    while (!reader.AtEnd())
        lines.emplace_back(reader.ReadLine());
    lines.emplace_back(reader.ReadLine()); // past the end: an empty line
    return lines;
}

// Lines of every length up to a few dozen bytes, ended by LF, CR and CR LF in turn: each end
// falls at every place of the blocks the line search takes at once.
std::string LinesOfEveryLength()
{
    const char* const ends[] = {"\n", "\r", "\r\n"};
    std::string text;
    for (size_t length = 0; length < 70; ++length)
        text += std::string(length, static_cast<char>('a' + length % 26)) + ends[length % 3];
    return text;
}

// Whatever the chunk size, the lines are those of the whole text read at once.
TEST(ChunkedLineReader, SameLinesAsTheWholeText)
{
    const std::string texts[] = {
        "", "a", "\n", "\r", "\r\n", "\n\r", "a\r\nb\rc\nd", "a\r\r\n\n\rb\r\n", "\r\n\r\n\r\n",
        "one line without end", std::string(5000, 'x') + "\r\n" + std::string(3, 'y'), LinesOfEveryLength(),
    };
    for (const std::string& text : texts) {
        LineReader whole(text);
        const auto expected = AllLines(whole);
        for (const size_t chunk : {1, 2, 3, 5, 64, 1 << 20}) {
            ChunkedLineReader chunked(FromMemory(text), chunk);
            EXPECT_EQ(AllLines(chunked), expected) << "chunk " << chunk << " text size " << text.size();
        }
    }
}

TEST(ChunkedLineReader, SkipPrefixAcrossChunks)
{
    for (const size_t chunk : {1, 2, 8}) {
        ChunkedLineReader marked(FromMemory("\xEF\xBB\xBF" "1\n"), chunk);
        marked.SkipPrefix("\xEF\xBB\xBF");
        EXPECT_EQ(marked.ReadLine(), "1");
        ChunkedLineReader plain(FromMemory("\xEF\xBB"), chunk);
        plain.SkipPrefix("\xEF\xBB\xBF");
        EXPECT_EQ(plain.ReadLine(), "\xEF\xBB");
    }
}

} // namespace
} // namespace tl
