#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "support/ChildProcess.h"
#include "support/TestFiles.h"

using namespace tl;
using tl::test::MessageOf;
using tl::test::TempDir;
namespace fs = std::filesystem;

namespace {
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
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

// Pieces land in order; a failure while they are made leaves the old file and no temporary one.
TEST(AtomicWrite, InPiecesAllOrNothing)
{
    TempDir dir;
    const std::string f = dir / "a.txt";
    WriteFileAtomicInPieces(f, [](const WritePiece& write) {
        write("one ");
        write("");
        write("two");
    });
    EXPECT_EQ(ReadFileBytes(f), "one two");
    EXPECT_EQ(MessageOf<EInOutError>([&] {
                  WriteFileAtomicInPieces(f, [](const WritePiece& write) {
                      write("half of it");
                      throw EInOutError("Disk Full");
                  });
              }),
              "Disk Full");
    EXPECT_EQ(ReadFileBytes(f), "one two");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(AtomicWrite, WritesThroughALink)
{
    TempDir dir;
    WriteFileAtomic(dir / "real.txt", "old");
    fs::create_symlink(dir / "real.txt", dir / "link.txt");
    WriteFileAtomic(dir / "link.txt", "new");
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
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
    EXPECT_EQ(MessageOf<EInOutError>([&] { WriteFileAtomic(dir / "plain/sub.txt", "y"); }), "Path not found");
    EXPECT_EQ(MessageOf<EInOutError>([&] { WriteFileAtomic(dir / "missing/sub.txt", "y"); }), "File not found");
    fs::create_directory(dir / "d");
    EXPECT_THROW(WriteFileAtomic(dir / "d", "y"), EInOutError);
    EXPECT_TRUE(DirectoryExists(dir / "d"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

TEST(Files, CreateNewFileMakesOnlyWhereNothingStands)
{
    TempDir dir;
    const mode_t old = ::umask(022);
    EXPECT_TRUE(CreateNewFile(dir / "new.tlx"));
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "new.tlx").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // A file that stands there (one made since the caller looked) is left as it is.
    WriteFileAtomic(dir / "theirs.tlx", "[Rip]\n");
    EXPECT_FALSE(CreateNewFile(dir / "theirs.tlx"));
    EXPECT_EQ(test::ReadFile(dir / "theirs.tlx"), "[Rip]\n");
    EXPECT_EQ(MessageOf<EInOutError>([&] { CreateNewFile(dir / "missing/x.tlx"); }), "File not found");
}

TEST(Files, RunningProgramFileNamesThisProgram)
{
    const std::string self = RunningProgramFile();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(self.front(), '/');
    EXPECT_TRUE(std::filesystem::is_regular_file(self));
    EXPECT_EQ(self.substr(self.rfind('/') + 1), "platform_tests");
}

TEST(Files, WorkingFolderIsAbsoluteAndEmptyOnceTheFolderIsGone)
{
    TempDir dir;
    fs::create_directory(dir / "cwd");
    tl::test::ScopedWorkingDir cwd(dir / "cwd");
    EXPECT_EQ(WorkingFolder(), fs::canonical(dir / "cwd").string());
    fs::remove(dir / "cwd");
    EXPECT_EQ(WorkingFolder(), "");
}

TEST(Files, ReadErrorsAndFolders)
{
    TempDir dir;
    EXPECT_EQ(MessageOf<EInOutError>([&] { (void)ReadFileBytes(dir / "nope"); }), "File not found");
    EXPECT_THROW((void)ReadFileBytes(dir.Path()), EInOutError);
    EXPECT_FALSE(FileExists(dir / "nope"));
    EXPECT_TRUE(CreateDir(dir / "new"));
    std::string why;
    EXPECT_FALSE(CreateDir(dir / "new", &why));
    EXPECT_EQ(why, "File exists");
    EXPECT_TRUE(FileExists(dir / "new"));
}

// Reading refuses at once whatever is no regular file after links, or says it is larger than
// the read limit: a FIFO would block open() for ever, /dev/zero would never end. Each read runs
// in a child that an alarm ends, so a hang fails the check instead of stopping the suite.
TEST(Files, ReadsRegularFilesOnly)
{
    TempDir dir;
    tl::test::WriteFile(dir / "plain.txt", "line\r\nbytes");
    fs::create_symlink(dir / "plain.txt", dir / "link.txt");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_directory(dir / "folder");
    // Sparse: a size past the read limit costs no disk.
    tl::test::WriteFile(dir / "huge", "");
    fs::resize_file(dir / "huge", kMaxReadBytes + 1);
    struct Case {
        const char* name;
        std::string result; // the bytes read, or the message
    };
    const Case cases[] = {
        {"plain.txt", "read: line\r\nbytes"},
        {"link.txt", "read: line\r\nbytes"},
        {"fifo", "Not a regular file"},
        {"zero", "Not a regular file"},
        {"folder", "Is a directory"},
        {"huge", "File too large"},
        {"missing", "File not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = tl::test::RunInChild(
            [&]() -> std::string {
                try {
                    return "read: " + ReadFileBytes(dir / c.name);
                } catch (const EInOutError& e) {
                    return e.Message();
                }
            },
            tl::test::kHangAlarmSeconds);
        ASSERT_TRUE(result) << "no child process";
        EXPECT_EQ(*result, c.result);
    }
}
