/*
 * Tests ChunkedLineReader, which takes text from a Source callback in pieces of a given capacity
 * and splits it into lines. Its lines, including the read past the end, must match those
 * LineReader gives for the whole text, whatever the chunk size. SkipPrefix must work across
 * chunks, and a script read from a file must match one built from its bytes. Open and read
 * failures must keep their own messages.
 */
#include "scripts/ChunkedLines.h"

#include "platform/Files.h"
#include "scripts/Script.h"
#include "scripts/SrtReader.h"

#include "support/TestFiles.h"

#include <filesystem>

namespace tl {
namespace {

// Each call copies at most capacity bytes from pos and advances it, returning 0 once done. The
// view is captured, so the text must outlive the reader.
ChunkedLineReader::Source FromMemory(std::string_view text)
{
    return [text, pos = size_t{0}](char* buffer, size_t capacity) mutable {
        const size_t n = std::min(capacity, text.size() - pos);
        std::copy_n(text.data() + pos, n, buffer);
        pos += n;
        return n;
    };
}

// The read kept after AtEnd makes both readers agree on reads past the end as well.
std::vector<std::string> AllLines(auto& reader)
{
    std::vector<std::string> lines;
    while (!reader.AtEnd())
        lines.emplace_back(reader.ReadLine());
    lines.emplace_back(reader.ReadLine()); // past the end: an empty line
    return lines;
}

// Whatever the chunk size, the lines are those of the whole text read at once.
TEST(ChunkedLines, SameLinesAsTheWholeText)
{
    // Covers lone CR, LF, CRLF, LF CR, mixed runs, no final end and a 5000-byte line. Chunks of 1
    // to 5 bytes split a CRLF between fetches.
    const std::string texts[] = {
        "", "a", "\n", "\r", "\r\n", "\n\r", "a\r\nb\rc\nd", "a\r\r\n\n\rb\r\n", "\r\n\r\n\r\n",
        "one line without end", std::string(5000, 'x') + "\r\n" + std::string(3, 'y'),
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

TEST(ChunkedLines, SkipPrefixAcrossChunks)
{
    for (const size_t chunk : {1, 2, 8}) {
        // The three-byte prefix arrives over several fetches. When only two of its bytes exist,
        // SkipPrefix consumes nothing and they come back as the line.
        ChunkedLineReader marked(FromMemory("\xEF\xBB\xBF" "1\n"), chunk);
        marked.SkipPrefix("\xEF\xBB\xBF");
        EXPECT_EQ(marked.ReadLine(), "1");
        ChunkedLineReader plain(FromMemory("\xEF\xBB"), chunk);
        plain.SkipPrefix("\xEF\xBB\xBF");
        EXPECT_EQ(plain.ReadLine(), "\xEF\xBB");
    }
}

// Files are read piece by piece; every corpus file gives the same script as its bytes do.
TEST(ChunkedLines, FileReadEqualsReadFromBytes)
{
    const std::string corpus = TAMBERLINE_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "corpus folder " << corpus << " is absent";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        const std::string path = entry.path().string();
        // Folders and the corpus's SOURCES.md are skipped.
        if (!entry.is_regular_file() || entry.path().filename() == "SOURCES.md")
            continue;
        std::string fromFile, fromBytes;
        std::vector<std::string> fileLines, byteLines;
        // A throw records its message, so both paths must give the same header and items or fail
        // with the same text.
        try {
            const auto s = TSrtScript::Create(path);
            fileLines = s->Items();
            fromFile = s->FHeader;
        } catch (const Exception& e) {
            fromFile = e.Message();
        }
        try {
            const auto s = TSrtScript::CreateFromBytes(path, ReadFileBytes(path));
            byteLines = s->Items();
            fromBytes = s->FHeader;
        } catch (const Exception& e) {
            fromBytes = e.Message();
        }
        EXPECT_EQ(fromFile, fromBytes) << path;
        EXPECT_EQ(fileLines, byteLines) << path;
    }
}

TEST(ChunkedLines, AFolderIsRefusedAsItOpens)
{
    test::TempDir dir;
    const std::string folder = dir / "folder.srt";
    std::filesystem::create_directory(folder);
    // The failure comes at open time and gives the path, "\n\r", the fixed text and the system's
    // reason.
    EXPECT_EQ(test::MessageOf<Exception>([&] { TSrtScript::Create(folder); }),
              folder + "\n\rСбой при открытии файла: Is a directory");
}

// A failure while reading passes with the system's text, not as an opening failure.
TEST(ChunkedLines, ReadFailurePassesThrough)
{
    // The source throws on its first fetch, before any line is read.
    ChunkedLineReader in([](char*, size_t) -> size_t { throw EInOutError("Disk read error"); });
    TStringList lines;
    EXPECT_EQ(test::MessageOf<EInOutError>([&] { ReadSrt("a.srt", in, lines); }), "Disk read error");
}

} // namespace
} // namespace tl
