// Opening, flushing and freeing stores on disk; the failure paths; the two worked example files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "platform/Exceptions.h"
#include "storage/Keys.h"
#include "storage/TeXtruct.h"
#include "support/AddressSpace.h"
#include "support/ChildProcess.h"
#include "support/TestFiles.h"
#include "support/Unprivileged.h"

namespace tl {
namespace {

using test::ListFolder;
using test::MessageOf;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;
using Items = std::vector<std::string>;

// Sets the process umask for its lifetime and restores the old mask when it goes, so a new file's
// mode is known.
class UmaskGuard {
public:
    explicit UmaskGuard(mode_t mask) : old_(umask(mask)) {}
    ~UmaskGuard() { umask(old_); }

private:
    mode_t old_;
};

TEST(StoreFile, MissingFileIsCreatedEmptyAtOnce)
{
    // Each mask is tried. Constructing the store creates the missing file at once with mode 0666 &
    // ~mask, which is 0644 for 022 and 0600 for 077. Reads of absent keys give an empty text or 0.
    for (mode_t mask : {mode_t(022), mode_t(077)}) {
        TempDir dir;
        const std::string path = dir / "new.tlx";
        UmaskGuard guard(mask);
        TTeXtruct store(path);
        EXPECT_EQ(store.FileName(), path);
        ASSERT_TRUE(test::Exists(path));
        EXPECT_EQ(ReadFile(path), "");
        EXPECT_EQ(test::ModeOf(path), 0666 & ~mask);
        EXPECT_EQ(store.ReadStr("Rip/Script List"), "");
        EXPECT_EQ(store.ReadInt("TabIndex"), 0);
        store.Flush();
        EXPECT_EQ(ReadFile(path), "") << "a store without sections writes an empty file";
    }
}

TEST(StoreFile, FlushRewritesTheWholeFileAndKeepsItsMode)
{
    TempDir dir;
    const std::string path = dir / "crlf.tlx";
    // A hand-written form with CR LF ends, blanks around the key and the =, quotes around the
    // value and several blank lines. The rewrite drops all of these and keeps one blank line
    // between sections.
    WriteFile(path, "[Rip]\r\n  Script List = \"a.srt\" \r\n\r\n\r\n[Root]\r\nTabIndex=1\r\n");
    chmod(path.c_str(), 0640);
    TTeXtruct store(path);
    // The file is changed behind the store's back after the store has read it.
    WriteFile(path, "[Root]\nchanged=by someone else\n");
    store.Flush();
    EXPECT_EQ(ReadFile(path), "[Rip]\nScript List=a.srt\n\n[Root]\nTabIndex=1\n")
        << "no change still rewrites; the store never rereads its file";
    EXPECT_EQ(test::ModeOf(path), 0640u);
    EXPECT_EQ(ListFolder(dir.Path()), Items{"crlf.tlx"}) << "no temporary file is left behind";
}

TEST(StoreFile, MemoryAfterFlushEqualsReopenedFile)
{
    TempDir dir;
    const std::string path = dir / "s.tlx";
    TTeXtruct store(path);
    // A value with its own quotes and outer blanks must come back the same, both from memory and
    // from a reopened file.
    store.WriteStr("Rip/k", " \"quoted\" ");
    store.WriteList(keys::ScriptList, Items{"x.srt", "y.srt"});
    store.Flush();
    // Comparing parsed sections shows that the flushed bytes parse to exactly what memory holds.
    EXPECT_EQ(store.Sections(), TTeXtruct(path).Sections());
    EXPECT_EQ(store.ReadStr("Rip/k"), " \"quoted\" ");
}

TEST(StoreFile, FromBytesTouchesNoDiskUntilFlushed)
{
    TempDir dir;
    const std::string path = dir / "mem.tlx";
    // FromBytes parses the given text and keeps the path for later flushes, without touching the
    // file.
    TTeXtruct store = TTeXtruct::FromBytes(path, "[Root]\nk=v\n");
    EXPECT_FALSE(test::Exists(path));
    store.Flush();
    EXPECT_EQ(ReadFile(path), "[Root]\nk=v\n");
}

TEST(StoreFile, FreeStoreFlushesThenReleases)
{
    TempDir dir;
    const std::string path = dir / "free.tlx";
    auto store = std::make_unique<TTeXtruct>(path);
    store->WriteInt(keys::TabIndex, 2);
    // FreeStore writes the changed store, then resets the pointer.
    FreeStore(store);
    EXPECT_EQ(store, nullptr);
    EXPECT_EQ(ReadFile(path), "[Root]\nTabIndex=2\n");
    FreeStore(store); // nothing open: nothing happens
}

TEST(StoreFile, DestructorWritesNothing)
{
    TempDir dir;
    const std::string path = dir / "kept.tlx";
    {
        // Destroying a store drops its unflushed change; the file keeps only what the constructor
        // created.
        TTeXtruct store(path);
        store.WriteInt(keys::TabIndex, 2);
    }
    EXPECT_EQ(ReadFile(path), "");
}

// A user may keep a scenario behind a link: the store reads and rewrites the file it points at,
// and the link stays.
TEST(StoreFile, ScenarioBehindALinkIsRewrittenWhereItLies)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "kept");
    const std::string real = dir / "kept/BD.tlx";
    WriteFile(real, "[Rip]\nk = v\n");
    std::filesystem::create_symlink(real, dir / "BD.tlx");
    // Opening through a link reads the file the link points to.
    TTeXtruct store(dir / "BD.tlx");
    EXPECT_EQ(store.ReadStr("Rip/k"), "v");
    store.WriteStr("Rip/n", "1");
    // Unlike the subtitle writer, which replaces a link, the store rewrites the file the link
    // points to, and no other entry appears in either folder.
    store.Flush();
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "BD.tlx"));
    EXPECT_EQ(ReadFile(real), "[Rip]\nk=v\nn=1\n");
    EXPECT_EQ(ListFolder(dir / "kept"), Items{"BD.tlx"});
    EXPECT_EQ(ListFolder(dir.Path()), (Items{"BD.tlx", "kept"}));
}

TEST(StoreFile, AUtf8ByteOrderMarkIsReadPastAndNeverWritten)
{
    TempDir dir;
    const std::string path = dir / "bom.tlx";
    const std::string original = "\xEF\xBB\xBF[Root]\nTabIndex=2\n";
    WriteFile(path, original);
    // The store is read but not changed, so its release does not write, and the mark stays.
    auto store = std::make_unique<TTeXtruct>(path);
    EXPECT_EQ(store->ReadInt(keys::TabIndex), 2);
    FreeStore(store);
    EXPECT_EQ(ReadFile(path), original) << "an unchanged store leaves the mark where it is";

    store = std::make_unique<TTeXtruct>(path);
    // After a change the whole file is rewritten in the store's form, without the mark.
    store->WriteStr(keys::CurrentDestFile, "a.srt");
    store->Flush();
    EXPECT_EQ(ReadFile(path), "[Root]\nTabIndex=2\nCurrentDestFile=a.srt\n");
}

// A release writes only a store whose memory changed since its file was read or last written.

// The file's time before a release, set far in the past so that any rewrite shows.
constexpr long long kOldTime = 1000000000;

// Last write time, used to tell whether a release touched the file.
std::filesystem::file_time_type TimeOf(const std::string& path) { return std::filesystem::last_write_time(path); }

// A change to apply to a freshly opened store, and whether its release must then write.
struct ReleaseCase {
    const char* name;
    std::function<void(TTeXtruct&)> change;
    bool writes;
};

TEST(StoreRelease, WritesTheFileOnlyWhenTheMemoryChanged)
{
    // Not in the store's own form, so a rewrite would show in the bytes as well.
    const std::string original = "; by hand\r\n[Root]\r\n  TabIndex = 2\r\nName=\"x\"\r\n[Rip]\r\n";
    // Writes that leave memory as it was are not changes. That covers the same values again in any
    // letter case of section or key, and a key with no section, which names a Root key. It also
    // covers removing what is absent, by an empty value or an empty list; a quoted "x" in the file
    // equals the plain x written.
    const ReleaseCase cases[] = {
        {"opened only", [](TTeXtruct&) {}, false},
        {"the same values again, also in other letter case",
         [](TTeXtruct& s) {
             s.WriteInt(keys::TabIndex, 2);
             s.WriteStr("ROOT/tabindex", "2");
             s.WriteStr("Name", "x");
         },
         false},
        {"removing keys that are missing",
         [](TTeXtruct& s) {
             s.WriteStr("Rip/none", "");
             s.WriteStr("Nowhere/none", "");
             s.WriteList(keys::ScriptList, Items{});
         },
         false},
        {"writes refused for their names",
         [](TTeXtruct& s) {
             for (const char* path : {"", "Rip/", "/k", ";c/k", "Rip/;k", "Rip/ k"})
                 EXPECT_THROW(s.WriteStr(path, "v"), Exception) << path;
         },
         false},
        {"a new value", [](TTeXtruct& s) { s.WriteInt(keys::TabIndex, 3); }, true},
        {"a new key in an empty section", [](TTeXtruct& s) { s.WriteStr("Rip/k", "v"); }, true},
        {"a new section", [](TTeXtruct& s) { s.WriteBool("New/k", false); }, true},
        {"a key removed", [](TTeXtruct& s) { s.WriteStr(keys::TabIndex, ""); }, true},
    };
    // Each case opens its own copy and sets the file's time to kOldTime after opening. Memory's
    // bytes are kept before the release, so a write shows in both time and content, and no write
    // leaves both as they were.
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / "s.tlx";
        WriteFile(path, original);
        auto store = std::make_unique<TTeXtruct>(path);
        test::SetMTime(path, kOldTime);
        const auto time = TimeOf(path);
        c.change(*store);
        EXPECT_EQ(store->Changed(), c.writes);
        const std::string memory = store->ToBytes();
        FreeStore(store);
        EXPECT_EQ(store, nullptr);
        if (c.writes) {
            EXPECT_EQ(ReadFile(path), memory);
            EXPECT_NE(TimeOf(path), time);
        } else {
            EXPECT_EQ(ReadFile(path), original);
            EXPECT_EQ(TimeOf(path), time);
        }
    }
}

TEST(StoreRelease, AStoreJustCreatedOnAMissingFileIsUnchanged)
{
    // Opening creates the empty file, but that is not a change, so the release leaves the file and
    // its time alone.
    TempDir dir;
    const std::string path = dir / "new.tlx";
    auto store = std::make_unique<TTeXtruct>(path);
    EXPECT_FALSE(store->Changed());
    test::SetMTime(path, kOldTime);
    const auto time = TimeOf(path);
    FreeStore(store);
    EXPECT_EQ(ReadFile(path), "");
    EXPECT_EQ(TimeOf(path), time);
}

TEST(StoreRelease, AfterAFlushOnlyANewChangeIsWritten)
{
    TempDir dir;
    const std::string path = dir / "s.tlx";
    WriteFile(path, "[Root]\nTabIndex=1\n");
    auto store = std::make_unique<TTeXtruct>(path);
    store->WriteInt(keys::TabIndex, 2);
    // A flush writes the file and clears the change mark.
    store->Flush();
    EXPECT_FALSE(store->Changed());
    EXPECT_EQ(ReadFile(path), "[Root]\nTabIndex=2\n");
    // Someone else's edit after the flush survives a release without a change...
    WriteFile(path, "edited");
    FreeStore(store);
    EXPECT_EQ(ReadFile(path), "edited");

    // ...and a change after the flush is written at the release.
    WriteFile(path, "[Root]\nTabIndex=1\n");
    store = std::make_unique<TTeXtruct>(path);
    // A flush right after opening writes the file; the write that follows is a new change for the
    // release.
    store->Flush();
    store->WriteInt(keys::TabIndex, 2);
    FreeStore(store);
    EXPECT_EQ(ReadFile(path), "[Root]\nTabIndex=2\n");
}

TEST(StoreRelease, AFailedFlushLeavesTheStoreChangedForTheRelease)
{
    TempDir dir;
    const std::string folder = dir / "sub";
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/s.tlx";
    WriteFile(path, "[Root]\nTabIndex=1\n");
    auto store = std::make_unique<TTeXtruct>(path);
    store->WriteInt(keys::TabIndex, 2);
    // With its folder removed the flush cannot create its file. The change stays marked, and
    // FreeStore rethrows and keeps the store. Once the folder is back, the same FreeStore writes
    // and releases.
    std::filesystem::remove_all(folder);
    EXPECT_THROW(store->Flush(), EFCreateError);
    EXPECT_TRUE(store->Changed());
    EXPECT_THROW(FreeStore(store), EFCreateError);
    ASSERT_NE(store, nullptr);
    std::filesystem::create_directory(folder);
    FreeStore(store);
    EXPECT_EQ(store, nullptr);
    EXPECT_EQ(ReadFile(path), "[Root]\nTabIndex=2\n");
}

TEST(StoreRelease, AStoreMadeFromBytesCountsAsChanged)
{
    // Its file was never read nor written, so releasing it writes what it holds.
    TempDir dir;
    const std::string path = dir / "mem.tlx";
    auto store = std::make_unique<TTeXtruct>(TTeXtruct::FromBytes(path, "[Root]\nk=v\n"));
    EXPECT_TRUE(store->Changed());
    FreeStore(store);
    EXPECT_EQ(ReadFile(path), "[Root]\nk=v\n");
}

// Failures that hold for root as well as for anyone else.

// A FIFO or a device named as a scenario exists, but is refused as it opens instead of waiting
// for a writer or reading without end. The store opens in a child that an alarm ends.
TEST(StoreFailure, NoRegularFileIsRefusedWithoutWaiting)
{
    // A FIFO with no writer would block an open for reading, and /dev/zero, reached through a
    // link, would read forever. Each one is opened in a child that the alarm ends after
    // test::kHangAlarmSeconds.
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "pipe.tlx").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.tlx");
    for (const std::string& path : {dir / "pipe.tlx", dir / "zero.tlx"}) {
        SCOPED_TRACE(path);
        const auto result = test::RunInChild(
            [&]() -> std::string {
                try {
                    TTeXtruct store(path);
                    return "opened";
                } catch (const EFOpenError& e) {
                    return e.Message();
                }
            },
            test::kHangAlarmSeconds);
        ASSERT_TRUE(result) << "no child process";
        // Both are refused with EFOpenError naming the path as given.
        EXPECT_EQ(*result, "Unable to open file \"" + path + "\"");
    }
    // The refused FIFO and link are left as they were.
    struct stat st {};
    ASSERT_EQ(lstat((dir / "pipe.tlx").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "zero.tlx"));
}

// A store whose file does not fit in memory, as a scenario of millions of keys on a machine
// short of room, is refused as one that cannot be opened, naming the file, and is left as it
// was. The store opens in a child under an address-space limit: too small for the file's text,
// and room for the text but not for its parse.
TEST(StoreFailure, AFileThatDoesNotFitInMemoryCannotBeOpened)
{
    if (test::kAddressSanitizer)
        GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    TempDir dir;
    const std::string path = dir / "huge.tlx";
    std::string text = "[Rip]\n";
    // Each line is k, seven digits from 1000000 to 2499999, =1 and a newline, so every key is
    // unique and the last one is k2499999.
    for (int i = 0; i < 1'500'000; ++i)
        text += "k" + std::to_string(1'000'000 + i) + "=1\n"; // 15 MB, 1.5 million keys
    WriteFile(path, text);
    // Two child runs, one with an 8 MiB limit below the file's size and one with 64 MiB, enough
    // for the text but not for its parse. Each must fail as a file that cannot be opened.
    test::ExpectUnopenableAtEachStage(
        path, {{"no room for the text", uint64_t{8} << 20}, {"no room for the parse", uint64_t{64} << 20}},
        [&] { TTeXtruct store(path); });
    // Neither failure touched the file or left another entry in the folder.
    EXPECT_EQ(ReadFile(path), text);
    EXPECT_EQ(ListFolder(dir.Path()), Items{"huge.tlx"});
    // With room enough the same file opens: the limits above are what made it fail.
    const auto opened = test::RunWithRoom(uint64_t{1} << 30, [&]() -> std::string {
        TTeXtruct store(path);
        return store.ReadStr("Rip/k2499999");
    });
    ASSERT_TRUE(opened) << "no child process";
    EXPECT_EQ(*opened, "1");
}

TEST(StoreFailure, DirectoryAsFileNameCannotBeOpened)
{
    TempDir dir;
    const std::string path = dir / "folder.tlx";
    ASSERT_TRUE(std::filesystem::create_directory(path));
    // A folder under the store's name fails as a file that cannot be opened, and it stays an empty
    // folder.
    EXPECT_EQ(MessageOf<EFOpenError>([&] { TTeXtruct store(path); }), "Unable to open file \"" + path + "\"");
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(std::filesystem::is_empty(path));
}

TEST(StoreFailure, AMissingFileRefusedIsNamedAsOneThatCannotBeOpenedAndNotMade)
{
    TempDir dir;
    const std::string path = dir / "gone.tlx";
    // With MissingFile::Refuse, a missing file is an open failure, EFOpenError, and nothing is
    // created, where the default would make an empty file.
    EXPECT_EQ(MessageOf<EFOpenError>([&] { TTeXtruct store(path, MissingFile::Refuse); }),
              "Unable to open file \"" + path + "\"");
    EXPECT_EQ(ListFolder(dir.Path()), Items{});
    // A file that is there opens as ever.
    WriteFile(path, "[Rip]\nScript List=a.srt\n");
    TTeXtruct store(path, MissingFile::Refuse);
    EXPECT_EQ(store.ReadStr("Rip/Script List"), "a.srt");
    EXPECT_FALSE(store.Changed());
}

TEST(StoreFailure, MissingFileThatCannotBeCreated)
{
    TempDir dir;
    WriteFile(dir / "plain", "x");
    // The parent is a plain file in one case and missing in the other. Creation fails with
    // EFCreateError naming the path, and the folder keeps only the plain file.
    for (const std::string& path : {dir / "plain/x.tlx", dir / "missing/x.tlx"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(MessageOf<EFCreateError>([&] { TTeXtruct store(path); }),
                  "Unable to create file \"" + path + "\"");
    }
    EXPECT_EQ(ListFolder(dir.Path()), Items{"plain"});
    EXPECT_EQ(ReadFile(dir / "plain"), "x");
}

TEST(StoreFailure, FailedFlushKeepsMemoryAndStore)
{
    TempDir dir;
    WriteFile(dir / "plain", "x");
    const std::string path = dir / "plain/x.tlx";
    // FromBytes never touches the disk, so a path that can never be created still gives a store;
    // the failure comes only at Flush.
    auto store = std::make_unique<TTeXtruct>(TTeXtruct::FromBytes(path, "[Rip]\nk=1\n"));
    store->WriteStr("Rip/q", "\"kept\"");
    const std::string before = store->ToBytes();
    EXPECT_EQ(MessageOf<EFCreateError>([&] { store->Flush(); }), "Unable to create file \"" + path + "\"");
    // The failed flush leaves memory byte for byte as before, and FreeStore then rethrows and
    // keeps the store.
    EXPECT_EQ(store->ToBytes(), before);
    EXPECT_EQ(store->ReadStr("Rip/q"), "\"kept\"") << "the parse after a flush did not run";
    EXPECT_THROW(FreeStore(store), EFCreateError);
    ASSERT_NE(store, nullptr) << "a failed flush keeps the store open";
    EXPECT_EQ(store->ReadStr("Rip/q"), "\"kept\"");
}

// Failures that come from permission bits; root ignores them, so they run as "nobody".

TEST(StoreFailure, UnreadableFileIsLeftAsItWas)
{
    TempDir dir;
    const std::string path = dir / "locked.tlx";
    WriteFile(path, "[Root]\nk = v\n");
    // Mode 0 refuses reading to anyone but root, so the open runs in an unprivileged child.
    chmod(path.c_str(), 0);
    const auto failure = test::RunUnprivileged([&]() -> std::string {
        try {
            TTeXtruct store(path);
            return "opened an unreadable file";
        } catch (const EFOpenError& e) {
            return e.Message() == "Unable to open file \"" + path + "\"" ? "" : "message: " + e.Message();
        }
    });
    if (!failure)
        GTEST_SKIP() << "cannot drop root's rights here";
    EXPECT_EQ(*failure, "");
    // The failed open changed neither the mode nor the bytes; the mode is opened up here only so
    // the bytes can be read.
    EXPECT_EQ(test::ModeOf(path), 0u);
    chmod(path.c_str(), 0644);
    EXPECT_EQ(ReadFile(path), "[Root]\nk = v\n");
}

TEST(StoreFailure, UnwritableFolderLeavesTheOldFileWhole)
{
    TempDir dir;
    const std::string folder = dir / "ro";
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/s.tlx";
    const std::string old = "[Rip]\r\nScript List = a.srt\r\n";
    WriteFile(path, old);
    // The file itself is writable but its folder is not. A failing flush therefore shows that it
    // needs to create an entry in the folder rather than write the file in place.
    chmod(path.c_str(), 0666);
    chmod(folder.c_str(), 0555);
    const auto failure = test::RunUnprivileged([&]() -> std::string {
        auto store = std::make_unique<TTeXtruct>(path);
        store->WriteStr("Rip/New", "\"value\"");
        const std::string before = store->ToBytes();
        try {
            store->Flush();
            return "flushed into a folder that cannot be written";
        } catch (const EFCreateError& e) {
            if (e.Message() != "Unable to create file \"" + path + "\"")
                return "message: " + e.Message();
        }
        // Memory must be as it was before the failed flush, and FreeStore must throw and keep the
        // store.
        if (store->ToBytes() != before || store->ReadStr("Rip/New") != "\"value\"")
            return "the memory changed";
        try {
            FreeStore(store);
            return "FreeStore did not report the failure";
        } catch (const EFCreateError&) {
        }
        return store ? "" : "FreeStore released the store";
    });
    if (!failure)
        GTEST_SKIP() << "cannot drop root's rights here";
    EXPECT_EQ(*failure, "");
    // The old bytes are kept and no temporary entry remains.
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(ListFolder(folder), Items{"s.tlx"});
}

// The two example files as the system writes them: read, and written back byte for byte.

TEST(StoreExamples, FilesAreReadAndWrittenBackByteForByte)
{
    for (const char* name : {"Tamberline.cfg", "ep01_bd.tlx"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string original = ReadFile(test::DataPath(name));
        ASSERT_FALSE(original.empty());
        // Each example file is valid ini text, and reading it then writing it gives the same
        // bytes, both in memory and after a flush.
        EXPECT_EQ(CheckIniText(original).fault, TIniTextFault::None);
        const std::string path = dir / name;
        WriteFile(path, original);
        TTeXtruct store(path);
        EXPECT_EQ(store.ToBytes(), original);
        store.Flush();
        EXPECT_EQ(ReadFile(path), original);
    }
}

// The two entries of the example scenario's segments list, shared by the reading test and the
// writing test.
const char kSegment1[] = "00:00:00,000..00:12:30,500, +00:00:01,200, x1.00000,  \xE8\xE7: ep01_tv.srt";
const char kSegment2[] = "00:12:30,500..00:23:40,000, -00:00:02,750, x1.00100,  \xE8\xE7: ep01_tv.srt";
// SSA header lines as stored, with an empty line among them; read back as one text they are joined
// with CR LF.
const Items kHeader = {"[Script Info]", "Title: ep01", "", "[V4 Styles]", "Format: Name, Fontname, Fontsize",
                       "Style: Default,Arial,20"};

TEST(StoreExamples, ScenarioValues)
{
    const TTeXtruct store = TTeXtruct::FromBytes("ep01_bd.tlx", ReadFile(test::DataPath("ep01_bd.tlx")));
    Items list;
    // Each ReadList replaces what the list held, so one vector serves every read.
    store.ReadList(keys::ScriptList, list);
    EXPECT_EQ(list, Items{"ep01_bd.srt"});
    store.ReadList(keys::SegmentsPath("ep01_bd.srt"), list);
    EXPECT_EQ(list, (Items{kSegment1, kSegment2}));
    store.ReadList(keys::SelectedSourcesList, list);
    EXPECT_EQ(list, (Items{"ep01_tv.srt", "ep01_tv_signs.ass"}));
    store.ReadLines(keys::SsaHeader, list);
    EXPECT_EQ(list, kHeader);
    EXPECT_EQ(store.ReadText(keys::SsaHeader),
              "[Script Info]\r\nTitle: ep01\r\n\r\n[V4 Styles]\r\nFormat: Name, Fontname, Fontsize\r\n"
              "Style: Default,Arial,20");
    EXPECT_EQ(store.ReadInt(keys::TabIndex), 1);
    EXPECT_FALSE(store.ReadBool(keys::ClearSelections));
    EXPECT_EQ(store.ReadStr(keys::CurrentDestFile), "ep01_bd.srt");
    // Output names are matched with ASCII case ignored.
    EXPECT_EQ(store.ReadStr(keys::ActiveSourcePath("EP01_BD.SRT")), "ep01_tv.srt");
    EXPECT_EQ(store.ReadStr(keys::RefSubPath("ep01_bd.srt")), "/data/subs/ref/ep01_bd_eng.srt");
    EXPECT_EQ(store.ReadInt(keys::SelectedSegPath("ep01_bd.srt")), 1);
    // A key absent from the file reads as an empty text.
    EXPECT_EQ(store.ReadStr(keys::Rips), "");
}

TEST(StoreExamples, WritingTheKeysInTheirOrderGivesTheExampleFiles)
{
    TempDir dir;
    const std::string name = "ep01_bd.srt";
    // A store writes its sections and keys in the order they were first written, so this order of
    // writes, released through FreeStore, reproduces the example file byte for byte.
    auto scenario = std::make_unique<TTeXtruct>(dir / "ep01_bd.tlx");
    scenario->WriteInt(keys::TabIndex, 1);
    scenario->WriteBool(keys::ClearSelections, false);
    scenario->WriteList(keys::SelectedSourcesList, Items{"ep01_tv.srt", "ep01_tv_signs.ass"});
    scenario->WriteStr(keys::CurrentDestFile, name);
    scenario->WriteList(keys::ScriptList, Items{name});
    scenario->WriteList(keys::SegmentsPath(name), Items{kSegment1, kSegment2});
    scenario->WriteLines(keys::SsaHeader, kHeader);
    scenario->WriteStr(keys::ActiveSourcePath(name), "ep01_tv.srt");
    scenario->WriteStr(keys::RefSubPath(name), "/data/subs/ref/ep01_bd_eng.srt");
    scenario->WriteInt(keys::SelectedSegPath(name), 1);
    FreeStore(scenario);
    EXPECT_EQ(ReadFile(dir / "ep01_bd.tlx"), ReadFile(test::DataPath("ep01_bd.tlx")));

    auto cfg = std::make_unique<TTeXtruct>(dir / "Tamberline.cfg");
    // Integer and string keys alike; the order of these writes fixes the order of the lines in the
    // file.
    cfg->WriteInt(keys::KillSrtTags, 0);
    cfg->WriteInt(keys::FormWidth, 640);
    cfg->WriteInt(keys::FormHeight, 480);
    cfg->WriteInt(keys::FormTop, 120);
    cfg->WriteInt(keys::FormLeft, 200);
    cfg->WriteInt(keys::FormMaximized, 0);
    cfg->WriteInt(keys::DeveloperModeByDefault, 1);
    cfg->WriteStr(keys::CurrentProject, "/data/subs/ep01_bd.tlx");
    cfg->WriteStr(keys::LastSrtDir, "/data/subs/ref/");
    FreeStore(cfg);
    EXPECT_EQ(ReadFile(dir / "Tamberline.cfg"), ReadFile(test::DataPath("Tamberline.cfg")));
}

} // namespace
} // namespace tl
