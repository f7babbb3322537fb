// Folder listings: what the scan lists, the bits it reports and the order the lists leave.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/FolderScan.h"
#include "files/cl_filelist.h"
#include "platform/Exceptions.h"
#include "support/TestFiles.h"
#include "support/Unprivileged.h"

using namespace tl;
using tl::test::HandToUnprivileged;
using tl::test::MessageOf;
using tl::test::RunUnprivileged;
using tl::test::ScopedWorkingDir;
using tl::test::SetMTime;
using tl::test::TempDir;
using tl::test::WriteFile;

namespace {

// Collects the full names by walking index 0 to Count() - 1. The result follows whatever order the
// list's last sort left, and Names builds on it.
std::vector<std::string> FullNames(const TFileList& list)
{
    std::vector<std::string> r;
    for (int i = 0; i < list.Count(); ++i)
        r.push_back(list.GetFullName(i));
    return r;
}

// Bare names in list order, with the folder part cut off.
std::vector<std::string> Names(const TFileList& list, const std::string& folder)
{
    std::vector<std::string> r;
    for (const std::string& full : FullNames(list))
        r.push_back(full.substr(0, folder.size()) == folder ? full.substr(folder.size()) : full);
    return r;
}

// Returns the bits of the first item whose full name equals fullName, or -1 when no item has it.
// When an entry is listed twice, only its first copy is seen.
int AttrOf(const TFileList& list, const std::string& fullName)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list.GetFullName(i) == fullName)
            return list.GetAttr(i);
    return -1;
}

// Writes the data first and sets the time after, because writing would give the file the current
// time. The list's order keys on this time, in seconds.
void MakeFile(const TempDir& dir, const std::string& name, long long mtime, const std::string& data = "x")
{
    WriteFile(dir / name, data);
    SetMTime(dir / name, mtime);
}

} // namespace

TEST(FileListOrder, ByTimeThenNameFoldingAsciiAndLatin1Capitals)
{
    TempDir d;
    MakeFile(d, "z_early.srt", 1000);
    MakeFile(d, "a_late.srt", 2000);
    MakeFile(d, "C.srt", 5000);
    MakeFile(d, "b.srt", 5000);
    MakeFile(d, "a.srt.bak", 6000);
    MakeFile(d, "a.srt", 6000);
    // 0xC9 folds to 0xE9, after 0xE8; 0xD7 (the multiplication sign) stays below 0xF6.
    MakeFile(d, "\xC9.srt", 7000);
    MakeFile(d, "\xE8.srt", 7000);
    MakeFile(d, "\xF6.srt", 8000);
    MakeFile(d, "\xD7.srt", 8000);
    // Past 2038 the 32-bit value turns negative but still sorts last, as unsigned.
    MakeFile(d, "after2038.srt", 0x80000000LL);

    // The mask ends in "*.srt*", so "a.srt.bak" is listed too. Items are ordered by time first;
    // among equal times they go by name, with ASCII and Latin-1 capitals folded to small letters.
    // So "b.srt" goes before "C.srt" at 5000, and "a.srt" before "a.srt.bak" at 6000.
    const TFileList list = TFileList::Create(d.Dir() + "*.srt*");
    const std::vector<std::string> expected = {
        "z_early.srt", "a_late.srt", "b.srt", "C.srt", "a.srt", "a.srt.bak",
        "\xE8.srt", "\xC9.srt", "\xD7.srt", "\xF6.srt", "after2038.srt"};
    EXPECT_EQ(Names(list, d.Dir()), expected);

    // Each item's string is the time as eight capital hex digits followed by the bare name. 1000
    // is 0x3E8, giving "000003E8". 0x80000000 gives "80000000", which sorts last even though
    // GetTime reads it back as INT32_MIN.
    EXPECT_EQ(list.Get(0), "000003E8z_early.srt");
    EXPECT_EQ(list.Get(10), "80000000after2038.srt");
    EXPECT_EQ(list.GetTime(10), INT32_MIN);
    EXPECT_EQ(list.GetTime(0), 1000);
    EXPECT_EQ(list.GetDate(0), 0.0);
    // Objects(i) is the record behind the item, and its FullName joins the folder to the bare
    // name.
    EXPECT_EQ(list.Objects(0).FullName, d.Dir() + "z_early.srt");
}

TEST(FileListOrder, SortByNameOnlyForgetsTheTimeOrder)
{
    TempDir d;
    MakeFile(d, "b.tlx", 100);
    MakeFile(d, "a.tlx", 200);
    // The keys are "00000064b.tlx" and "000000C8a.tlx", so sorting the keys keeps b (time 100)
    // ahead of a (time 200). Only the SortedByName flag tells the sorts apart.
    TFileList list = TFileList::Create(d.Dir() + "*.tlx");
    const std::vector<std::string> byTime = {"b.tlx", "a.tlx"};
    EXPECT_FALSE(list.SortedByName());

    list.SortByName();
    EXPECT_TRUE(list.SortedByName());
    EXPECT_EQ(Names(list, d.Dir()), byTime);

    list.SortByDate();
    EXPECT_FALSE(list.SortedByName());
    EXPECT_EQ(Names(list, d.Dir()), byTime);
    EXPECT_EQ(list.Get(0), "00000064b.tlx");   // the time key is not doubled

    // The string list's own sort, reached through the base, does the same as SortByName.
    TStringList& base = list;
    base.Sort();
    EXPECT_TRUE(list.SortedByName());
    EXPECT_EQ(Names(list, d.Dir()), byTime);
    EXPECT_EQ(list.GetTime(0), 100);   // records stay with their items
}

TEST(FolderScanMask, MatchesBytesWithCaseSignificantButAPlainExtensionIgnoringAsciiCase)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // The cases pin down the rules. "*" may match no bytes and can back off: in "*a*b*c" the last
    // "b" before "c" must be taken, and the mask must reach the name's end. "?" is exactly one
    // byte. A plain extension after the last dot compares ASCII letters without case.
    const Case cases[] = {
        {"*.tlx", "x.tlx", true},
        {"*.tlx", "X.TLX", true},
        {"*.tlx", "x.Tlx", true},
        {"*.tlx", "x.TLX.bak", false},
        {"X*.tlx", "x1.TLX", false},       // only the extension folds
        {"*.t?x", "x.TLX", false},         // an extension with a wildcard does not
        {"*.srt", "\xD1.SRT", true},
        {"*.\xF1rt", "x.\xD1rt", false},   // and only ASCII letters fold
        {"*.tlx", ".tlx", true},           // "*" matches nothing too
        {"*.tlx", "x.tlx.bak", false},
        {"a?.tlx", "ab.tlx", true},
        {"a?.tlx", "a.tlx", false},
        {"a?.tlx", "abc.tlx", false},
        {"?.tlx", "\xC3\xA9.tlx", false},  // "?" is one byte, not one character
        {"??.tlx", "\xC3\xA9.tlx", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*.*", "noext", false},
        {"*a*b*c", "xxaxxbxxbxxc", true},
        {"*a*b*c", "xxaxxbxxbxxcx", false},
        {"", "", true},
        {"*", "", true},
        {"**", "anything", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.pattern), c.match) << c.pattern << " on " << c.name;
}

TEST(FileListScan, ExtensionsInOtherLetterCaseAreListedInTheirTimeOrder)
{
    TempDir d;
    MakeFile(d, "X.TLX", 30);
    MakeFile(d, "y.tlx", 10);
    MakeFile(d, "z.Tlx", 20);
    MakeFile(d, "w.tlx.bak", 5);
    // "w.tlx.bak" is left out because its extension is "bak". The other three differ only in the
    // case of "tlx" and come out by their times 10, 20 and 30.
    const TFileList list = TFileList::Create(d.Dir() + "*.tlx");
    EXPECT_EQ(Names(list, d.Dir()), (std::vector<std::string>{"y.tlx", "z.Tlx", "X.TLX"}));

    MakeFile(d, "a.SRT", 40);
    MakeFile(d, "b.Ass", 40);
    MakeFile(d, "c.sSa", 40);
    // All three scripts share time 40, so the merged list of the three masks is ordered by name,
    // not by the order of the masks.
    const TFileList scripts = TFileList::CreateMulti({d.Dir() + "*.srt", d.Dir() + "*.ssa", d.Dir() + "*.ass"});
    EXPECT_EQ(Names(scripts, d.Dir()), (std::vector<std::string>{"a.SRT", "b.Ass", "c.sSa"}));
}

TEST(FileListScan, SubFoldersHiddenAndSpecialEntriesComeWithTheirBits)
{
    TempDir d;
    // A folder whose name matches the mask is listed like a file.
    ASSERT_EQ(::mkdir((d / "x.srt").c_str(), 0755), 0);
    MakeFile(d, ".x.srt", 10);
    MakeFile(d, "..y.srt", 10);        // second byte ".": not hidden
    MakeFile(d, "ro.ssa", 10);
    ASSERT_EQ(::chmod((d / "ro.ssa").c_str(), 0444), 0);
    ASSERT_EQ(::mkfifo((d / "pipe.ass").c_str(), 0644), 0);
    MakeFile(d, "plain.ass", 10);

    const TFileList list = TFileList::CreateMulti({d.Dir() + "*.srt", d.Dir() + "*.ssa", d.Dir() + "*.ass"});
    // There are six entries: the folder, both dot names, the read-only file, the pipe and the
    // plain file.
    EXPECT_EQ(list.Count(), 6);
    // Every entry carries faArchive. A folder adds faDirectory, a leading dot adds faHidden, mode
    // 0444 adds faReadOnly, and a pipe adds faSysFile.
    EXPECT_EQ(AttrOf(list, d / "x.srt"), faDirectory | faArchive);
    EXPECT_EQ(AttrOf(list, d / ".x.srt"), faHidden | faArchive);
    EXPECT_EQ(AttrOf(list, d / "..y.srt"), faArchive);
    EXPECT_EQ(AttrOf(list, d / "ro.ssa"), faReadOnly | faArchive);
    EXPECT_EQ(AttrOf(list, d / "pipe.ass"), faSysFile | faArchive);
    EXPECT_EQ(AttrOf(list, d / "plain.ass"), faArchive);

    // "." and ".." take part and are folders, not hidden.
    const TFileList all = TFileList::Create(d.Dir() + "*.*");
    EXPECT_EQ(AttrOf(all, d / "."), faDirectory | faArchive);
    EXPECT_EQ(AttrOf(all, d / ".."), faDirectory | faArchive);
}

TEST(FileListScan, AttributeSetDropsHiddenSystemAndFolderEntriesItLacks)
{
    TempDir d;
    ASSERT_EQ(::mkdir((d / "sub.d").c_str(), 0755), 0);
    MakeFile(d, ".hidden.f", 10);
    ASSERT_EQ(::mkfifo((d / "pipe.f").c_str(), 0644), 0);
    MakeFile(d, "plain.f", 10);
    ASSERT_EQ(::chmod((d / "plain.f").c_str(), 0444), 0);

    // Gives the names the scan returns for one attribute set, sorted so the check does not hang on
    // the order the folder yields them.
    auto names = [&](int32_t attrSet) {
        std::vector<std::string> r;
        for (const TSearchEntry& e : ScanFolder(d.Dir() + "*.*", attrSet))
            r.push_back(e.Name);
        std::sort(r.begin(), r.end());
        return r;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(faAnyFile), (V{".", "..", ".hidden.f", "pipe.f", "plain.f", "sub.d"}));
    // faDirectory lets the folder entries through but still drops the hidden file and the pipe.
    // The read-only plain file stays in every set.
    EXPECT_EQ(names(faDirectory), (V{".", "..", "plain.f", "sub.d"}));
    EXPECT_EQ(names(0), (V{"plain.f"}));   // read-only never drops an entry
    // Hidden and system bits without faDirectory drop ".", ".." and "sub.d".
    EXPECT_EQ(names(faHidden | faSysFile), (V{".hidden.f", "pipe.f", "plain.f"}));
}

TEST(FileListScan, LinksAreFollowedAndBrokenLinksSkipped)
{
    TempDir d;
    MakeFile(d, "target.dat", 4000, std::string(123, 'x'));
    ASSERT_EQ(::symlink("target.dat", (d / "link.srt").c_str()), 0);
    SetMTime(d / "link.srt", 9000);   // the link's own time must not show
    ASSERT_EQ(::symlink("missing.dat", (d / "broken.srt").c_str()), 0);
    ASSERT_EQ(::mkdir((d / "folder").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("folder", (d / "dirlink.srt").c_str()), 0);

    // The broken link is skipped, so two items are left. link.srt (time 4000) comes before
    // dirlink.srt, whose folder was just made and so has the later time.
    const TFileList list = TFileList::Create(d.Dir() + "*.srt");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetFullName(0), d / "link.srt");
    // Size, time and bits all come from the target reached through the link.
    EXPECT_EQ(list.GetSize(0), 123);
    EXPECT_EQ(list.GetTime(0), 4000);
    EXPECT_EQ(list.GetAttr(0), faArchive);
    EXPECT_EQ(list.GetFullName(1), d / "dirlink.srt");
    EXPECT_EQ(list.GetAttr(1), faDirectory | faArchive);
}

TEST(FileListScan, SizeIsTheLow32Bits)
{
    TempDir d;
    const int fd = ::open((d / "big.srt").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // 0x100000005 is 4 GiB plus 5 bytes, whose low 32 bits give 5.
    const bool sized = ::ftruncate(fd, 0x100000005LL) == 0;   // sparse: no real space used
    ::close(fd);
    if (!sized)
        GTEST_SKIP() << "the file system refuses a 4 GiB sparse file";
    const TFileList list = TFileList::Create(d.Dir() + "*.srt");
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetSize(0), 5);
}

TEST(FileListScan, OverlappingMasksListAnEntryOncePerMask)
{
    TempDir d;
    ASSERT_EQ(::mkdir((d / "one").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((d / "two").c_str(), 0755), 0);
    MakeFile(d, "one/a.srt", 10);
    MakeFile(d, "two/b.srt", 20);

    // The first two masks both match one/a.srt, so it is listed twice. Items are then ordered by
    // their times 10, 10 and 20.
    const TFileList list = TFileList::CreateMulti({d.Dir() + "one/*.srt", d.Dir() + "one/a*", d.Dir() + "two/b*"});
    const std::vector<std::string> expected = {d / "one/a.srt", d / "one/a.srt", d / "two/b.srt"};
    EXPECT_EQ(FullNames(list), expected);

    // With no masks, the list is empty and reports no name sort.
    const TFileList none = TFileList::CreateMulti({});
    EXPECT_EQ(none.Count(), 0);
    EXPECT_FALSE(none.SortedByName());
}

TEST(FileListScan, AColonOrBackslashInTheMaskIsPartOfTheNameNotOfTheFolder)
{
    TempDir d;
    MakeFile(d, "Re:Zero - 01.srt", 10);
    MakeFile(d, "back\\slash.srt", 20);
    // Each mask's folder ends at its last "/", so "Re:" and "back\" stay in the name pattern.
    const TFileList list = TFileList::CreateMulti({d.Dir() + "Re:*.srt", d.Dir() + "back\\*"});
    const std::vector<std::string> expected = {d / "Re:Zero - 01.srt", d / "back\\slash.srt"};
    EXPECT_EQ(FullNames(list), expected);
}

TEST(FileListScan, FolderThatCannotBeReadGivesAnEmptyList)
{
    TempDir d;
    MakeFile(d, "file", 10);
    // A missing folder and a path through a plain file both give no items rather than an error.
    for (const std::string& mask : {d / "missing/*.tlx", d / "file/*.tlx"}) {
        const TFileList list = TFileList::Create(mask);
        EXPECT_EQ(list.Count(), 0) << mask;
        EXPECT_FALSE(list.SortedByName());
    }
}

// Root reads folders without permission, so the scan runs as "nobody" there.
TEST(FileListScan, FolderWithoutPermissionGivesAnEmptyList)
{
    TempDir d;
    ASSERT_EQ(::mkdir((d / "locked").c_str(), 0755), 0);
    MakeFile(d, "locked/a.tlx", 10);
    ASSERT_TRUE(HandToUnprivileged(d / "locked"));
    // The mode drops to 0 only after the folder is handed over. It goes back to 0755 before the
    // checks, whatever the child found.
    ASSERT_EQ(::chmod((d / "locked").c_str(), 0), 0);
    const auto failure = RunUnprivileged([&]() -> std::string {
        const int count = TFileList::Create(d / "locked/*.tlx").Count();
        return count == 0 ? "" : "listed " + std::to_string(count) + " items of a folder without permission";
    });
    ::chmod((d / "locked").c_str(), 0755);
    // No result means the child could not drop root's rights. Any text it returns is the failure
    // it saw.
    if (!failure)
        GTEST_SKIP() << "cannot drop root's rights here";
    EXPECT_EQ(*failure, "");
}

TEST(FileListScan, MaskWithoutSlashListsTheWorkingFolderWithBareNames)
{
    TempDir d;
    MakeFile(d, "b.tlx", 20);
    MakeFile(d, "a.tlx", 10);
    ScopedWorkingDir cwd(d.Dir());
    // Without a "/" in the mask, the names come back bare, ordered by time 10 then 20.
    const TFileList list = TFileList::Create("*.tlx");
    EXPECT_EQ(FullNames(list), (std::vector<std::string>{"a.tlx", "b.tlx"}));
}

TEST(FileListIndex, OutsideTheItemsRaisesTheListIndexError)
{
    TempDir d;
    MakeFile(d, "a.tlx", 10);
    const TFileList list = TFileList::Create(d.Dir() + "*.tlx");
    // The message carries the bad index. Every getter raises the same error type for -1 and for
    // Count().
    EXPECT_EQ(MessageOf<EStringListError>([&] { list.GetFullName(1); }), "List index (1) out of bounds");
    EXPECT_THROW(list.GetTime(-1), EStringListError);
    EXPECT_THROW(list.GetSize(1), EStringListError);
    EXPECT_THROW(list.GetAttr(1), EStringListError);
    EXPECT_THROW(list.GetDate(1), EStringListError);

    // A directory list over a missing folder has no items, so index 0 is already outside.
    const TDirectoryList dirs(d / "missing/");
    EXPECT_EQ(MessageOf<EStringListError>([&] { dirs.GetDirectory(0); }), "List index (0) out of bounds");
}

TEST(DirectoryTree, SubEntryPathsEndInBackslashAndListNothingBelowTheTop)
{
    TempDir d;
    ASSERT_EQ(::mkdir((d / "b.dir").c_str(), 0755), 0);
    MakeFile(d, "b.dir/inner.txt", 10);
    ASSERT_EQ(::mkdir((d / "nodot").c_str(), 0755), 0);   // no "." in the name: not in the tree
    MakeFile(d, "a.txt", 10);
    MakeFile(d, ".hidden.txt", 10);                        // hidden: not a sub-entry
    // The scan reads "b.dir\*.*" as a pattern in the top folder, so this name is found there.
    MakeFile(d, "b.dir\\x.y", 30);

    // The top scan uses "*.*", which finds only names with a dot plus "." and "..", so "nodot" is
    // absent from Files.
    const TDirectory top(d.Dir());
    EXPECT_EQ(top.Path, d.Dir());
    EXPECT_EQ(top.Files.Count(), 6);   // ".", "..", a.txt, b.dir, .hidden.txt, b.dir\x.y

    // A sub-entry is made for each listed dotted name that is not hidden and not "." or "..",
    // plain files included. Its path is the parent Path, the name and a backslash.
    ASSERT_EQ(top.SubDirs.Count(), 3);
    EXPECT_EQ(top.SubDirs.Get(0), d.Dir() + "a.txt\\");
    EXPECT_EQ(top.SubDirs.Get(1), d.Dir() + "b.dir\\");
    EXPECT_EQ(top.SubDirs.Get(2), d.Dir() + "b.dir\\x.y\\");

    // a.txt is a plain file, so the scan of "a.txt\*.*" in the top folder finds nothing.
    const TDirectory& a = top.SubDirs.GetDirectory(0);
    EXPECT_EQ(a.Path, d.Dir() + "a.txt\\");
    EXPECT_EQ(a.Files.Count(), 0);
    EXPECT_EQ(a.SubDirs.Count(), 0);

    // b's mask is the top folder plus "b.dir\*.*", which matches only the file "b.dir\x.y".
    // inner.txt under the real folder is never reached.
    const TDirectory& b = top.SubDirs.GetDirectory(1);
    ASSERT_EQ(b.Files.Count(), 1);
    // The mask's folder ends at its last "/", so the entry found is named by its own path.
    EXPECT_EQ(b.Files.GetFullName(0), d.Dir() + "b.dir\\x.y");
    ASSERT_EQ(b.SubDirs.Count(), 1);
    // The found name is joined onto b's Path again, doubling "b.dir\". That deeper mask matches
    // nothing, so the tree stops there.
    EXPECT_EQ(b.SubDirs.Get(0), d.Dir() + "b.dir\\b.dir\\x.y\\");
    EXPECT_EQ(b.SubDirs.GetDirectory(0).SubDirs.Count(), 0);
}
