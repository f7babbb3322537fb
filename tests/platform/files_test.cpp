#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include "platform/Exceptions.h"
#include "platform/Files.h"

using namespace tl;
namespace fs = std::filesystem;

namespace {
struct TempDir {
    fs::path path;
    TempDir()
    {
        std::string t = (fs::temp_directory_path() / "tl-platform-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~TempDir() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

std::vector<std::string> ReadAll(std::string_view text)
{
    LineReader r(text);
    std::vector<std::string> lines;
    while (!r.AtEnd())
        lines.emplace_back(r.ReadLine());
    return lines;
}
} // namespace

TEST(LineReader, EndsAtLfCrOrCrLfAndLastLineNeedsNone)
{
    EXPECT_EQ(ReadAll("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(ReadAll("a\n\rb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(ReadAll("a\n"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(ReadAll("\n\n"), (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(ReadAll("").empty());
    LineReader r("x");
    (void)r.ReadLine();
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(r.ReadLine(), "");   // reading at the end yields an empty line
}

TEST(AtomicWrite, ReplacesWholeAndKeepsMode)
{
    TempDir dir;
    const std::string f = dir / "a.txt";
    WriteFileAtomic(f, "one");
    EXPECT_EQ(ReadFileBytes(f), "one");
    ::chmod(f.c_str(), 0640);
    WriteFileAtomic(f, std::string("two\0three", 9));
    EXPECT_EQ(ReadFileBytes(f), std::string("two\0three", 9));
    struct stat st {};
    ::stat(f.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(AtomicWrite, WritesThroughALink)
{
    TempDir dir;
    WriteFileAtomic(dir / "real.txt", "old");
    fs::create_symlink(dir.path / "real.txt", dir.path / "link.txt");
    WriteFileAtomic(dir / "link.txt", "new");
    EXPECT_TRUE(fs::is_symlink(dir.path / "link.txt"));
    EXPECT_EQ(ReadFileBytes(dir / "real.txt"), "new");
}

TEST(AtomicWrite, NewFileGetsUsualRights)
{
    TempDir dir;
    const mode_t old = ::umask(022);
    WriteFileAtomic(dir / "n.txt", "x");
    ::umask(old);
    struct stat st {};
    ::stat((dir / "n.txt").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(AtomicWrite, FailureLeavesNothingAndSaysWhy)
{
    TempDir dir;
    WriteFileAtomic(dir / "plain", "x");
    // A folder below a plain file cannot exist, for root too.
    try {
        WriteFileAtomic(dir / "plain/sub.txt", "y");
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_STREQ(e.what(), "Path not found");
    }
    try {
        WriteFileAtomic(dir / "missing/sub.txt", "y");
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
    fs::create_directory(dir.path / "d");
    EXPECT_THROW(WriteFileAtomic(dir / "d", "y"), EInOutError);
    EXPECT_TRUE(DirectoryExists(dir / "d"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 2);
}

TEST(Files, ReadErrorsAndFolders)
{
    TempDir dir;
    try {
        (void)ReadFileBytes(dir / "nope");
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
    EXPECT_THROW((void)ReadFileBytes(dir.path.string()), EInOutError);
    EXPECT_FALSE(FileExists(dir / "nope"));
    EXPECT_TRUE(CreateDir(dir / "new"));
    std::string why;
    EXPECT_FALSE(CreateDir(dir / "new", &why));
    EXPECT_EQ(why, "File exists");
    EXPECT_TRUE(FileExists(dir / "new"));
}
