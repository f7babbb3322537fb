#include "platform/Files.h"
#include "platform/TextFile.h"
#include "scripts/Script.h"
#include "scripts/SrtReader.h"

#include "support/TestFiles.h"

#include <filesystem>

namespace tl {
namespace {

// Files are read piece by piece; every corpus file gives the same script as its bytes do.
TEST(ScriptFile, FileReadEqualsReadFromBytes)
{
    if (!test::CorpusHas())
        GTEST_SKIP() << test::CorpusAbsent();
    const std::string corpus = test::CorpusDir();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        const std::string path = entry.path().string();
        // Directories and the corpus description file are not subtitle files, so they are skipped.
        if (!entry.is_regular_file() || entry.path().filename() == "SOURCES.md")
            continue;
        std::string fromFile, fromBytes;
        std::vector<std::string> fileLines, byteLines;
        // On a refusal the message takes the header's place and the lines stay empty, so the two
        // refusals are compared as well.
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

TEST(ScriptFile, AFolderIsRefusedAsItOpens)
{
    test::TempDir dir;
    const std::string folder = dir / "folder.srt";
    std::filesystem::create_directory(folder);
    EXPECT_EQ(test::MessageOf<Exception>([&] { TSrtScript::Create(folder); }),
              folder + "\n\rСбой при открытии файла: Is a directory");
}

// A failure while reading passes with the system's text, not as an opening failure.
TEST(ScriptFile, ReadFailurePassesThrough)
{
    // The source throws on its first read, so the error comes from reading rather than from
    // opening.
    ChunkedLineReader in([](char*, size_t) -> size_t { throw EInOutError("Disk read error"); });
    TStringList lines;
    EXPECT_EQ(test::MessageOf<EInOutError>([&] { ReadSrt("a.srt", in, 0, lines); }), "Disk read error");
}

} // namespace
} // namespace tl
