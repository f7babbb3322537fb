/*
 * Tests the byte-level text helpers. They cover trimming, line splitting, ASCII and table-driven
 * case folding, column slicing, replacement, splitting file names into folder, name and extension,
 * and joining relative paths onto a working folder. They also cover the string lists: bounds
 * errors, case-folded search and a sort that keeps equal items in order and carries each item's
 * object with it. Most tests are tables compared case by case.
 */
#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "platform/FileNames.h"
#include "platform/StringList.h"
#include "platform/Strings.h"
#include "support/TestFiles.h"

using namespace tl;

TEST(Trim, RemovesEveryByteUpTo32AtBothEnds)
{
    // Each byte up to 32 counts as a blank, so control bytes such as 0x01 and 0x1F are trimmed
    // along with spaces and line breaks.
    EXPECT_EQ(Trim(std::string_view("\x01 \t\r\nab c\x1f\x20", 11)), "ab c");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    // 0x7F and high bytes are not blanks.
    EXPECT_EQ(Trim("\x7f" "a" "\xa0"), "\x7f" "a" "\xa0");
}

TEST(SplitLines, BreaksAreCrLfLoneCrOrLoneLf)
{
    // The breaks recognised are CR LF, a lone CR or a lone LF. So "a\rb\nc" gives three lines, and
    // empty text gives no line at all.
    struct Case { const char* text; std::vector<std::string> lines; } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},     // LF CR is two breaks
        {"a\r\n", {"a"}},               // a break at the end adds no line
        {"a\n\n", {"a", ""}},
        {"\n", {""}},
        {"\r\n\r\nx", {"", "", "x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << "text: " << c.text;
}

TEST(CaseFolding, AsciiComparisonLeavesOtherBytes)
{
    // Only A to Z fold. Bytes above 127 are compared as they are, and texts of different lengths
    // never match.
    EXPECT_TRUE(SameTextAscii("Rip/Script List", "rip/SCRIPT list"));
    EXPECT_FALSE(SameTextAscii("\xC0", "\xE0"));
    EXPECT_FALSE(SameTextAscii("ab", "abc"));
    EXPECT_EQ(UpperCaseAscii("a.srt\xe0"), "A.SRT\xe0");
}

TEST(CaseFolding, SortTableFoldsLatinAndCyrillicCapitals)
{
    // Only the sign of the result is checked: negative, zero or positive, in the manner of strcmp.
    EXPECT_EQ(CompareTextAnsi("ABC", "abc"), 0);
    EXPECT_EQ(CompareTextAnsi("\xC0\xDE", "\xE0\xFE"), 0);   // cp1251 capitals fold
    EXPECT_NE(CompareTextAnsi("\xD7", "\xF7"), 0);           // 0xD7 stays
    EXPECT_NE(CompareTextAnsi("\xDF", "\xFF"), 0);           // 0xDF stays
    EXPECT_LT(CompareTextAnsi("ab", "abc"), 0);              // a prefix comes first
    EXPECT_LT(CompareTextAnsi("a", "\x80"), 0);              // bytes compare unsigned
    EXPECT_GT(CompareTextAnsi("Z", "_"), 0);                 // "Z" folds to 0x7A, after "_"
}

TEST(Columns, WhatExistsOfTheRange)
{
    // Columns counts from 1: in "01:02:03,004", columns 10 to 12 are "004". A range running past
    // the end keeps what exists, and a start past the end or at 0 gives empty text.
    EXPECT_EQ(Columns("01:02:03,004", 10, 3), "004");
    EXPECT_EQ(Columns("01:02", 4, 5), "02");
    EXPECT_EQ(Columns("01", 3, 2), "");
    EXPECT_EQ(Columns("01", 0, 2), "");
}

TEST(ReplaceAll, LeftToRightWithoutRescanning)
{
    // Scanning resumes after each replacement. So "aaa" with "aa" becomes "a" followed by the
    // untouched last "a", giving "aa", and the output is never scanned again. An empty pattern
    // changes nothing.
    EXPECT_EQ(ReplaceAll("a\\N\\Nb", "\\N", "\r\n"), "a\r\n\r\nb");
    EXPECT_EQ(ReplaceAll("aaa", "aa", "a"), "aa");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

TEST(FileNames, FolderAndNameMeetAtTheLastSlashAndTheExtensionAlsoStopsAtBackslashAndColon)
{
    // The folder part ends at the last "/" only, while the extension search also stops at "\" and
    // ":". So "a.b:c" has no extension, yet its folder split ignores the ":". A leading dot makes
    // the whole name an extension.
    struct Case { const char* name; const char* ext; const char* path; const char* file; } cases[] = {
        {"subs/ep01.srt", ".srt", "subs/", "ep01.srt"},
        {"a.b/c", "", "a.b/", "c"},
        {"x.tar.gz", ".gz", "", "x.tar.gz"},
        {"dir\\f.ass", ".ass", "", "dir\\f.ass"},
        {"c:name", "", "", "c:name"},
        {"noext", "", "", "noext"},
        {"/abs/.hidden", ".hidden", "/abs/", ".hidden"},
        {"/home/u/Ep: 1\\x/a.tlx", ".tlx", "/home/u/Ep: 1\\x/", "a.tlx"},
        {"/s/Re:Zero - 01.srt", ".srt", "/s/", "Re:Zero - 01.srt"},
        {"/s/a.b:c", "", "/s/", "a.b:c"},
        {"/s/a.b\\c", "", "/s/", "a.b\\c"},
        {"/s/folder/", "", "/s/folder/", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
        EXPECT_EQ(FolderPartOf(c.name), c.path) << c.name;
        EXPECT_EQ(NamePartOf(c.name), c.file) << c.name;
        // Folder part plus name part always rebuilds the input exactly.
        EXPECT_EQ(FolderPartOf(c.name) + NamePartOf(c.name), c.name) << c.name;
    }
    // The extension found by the same rule is replaced, or the new one is appended when there is
    // none. A dot in the folder part is ignored.
    EXPECT_EQ(ChangeFileExt("out/a.srt", ".ssa"), "out/a.ssa");
    EXPECT_EQ(ChangeFileExt("out.d/a", ".srt"), "out.d/a.srt");
    EXPECT_EQ(ChangeFileExt("a.b.srt", ".ssa"), "a.b.ssa");
}

TEST(FileNames, RelativePathJoinsTheWorkingFolderAsItStands)
{
    // The path is joined to the folder with one "/", and "." segments and doubled slashes are
    // dropped, while ".." is kept. For example, "show/./ep01.tlx" in "/home/u" gives
    // "/home/u/show/ep01.tlx".
    struct Case { const char* path; const char* folder; const char* absolute; } cases[] = {
        {"ep01.tlx", "/home/u/rips", "/home/u/rips/ep01.tlx"},
        {"./ep01.tlx", "/home/u/rips", "/home/u/rips/ep01.tlx"},
        {"show/./ep01.tlx", "/home/u", "/home/u/show/ep01.tlx"},
        {"show//ep01.tlx", "/home/u", "/home/u/show/ep01.tlx"},
        // After a link ".." need not lead back to the folder it stands in.
        {"../show/ep01.tlx", "/home/u/link", "/home/u/link/../show/ep01.tlx"},
        {"a.tlx", "/", "/a.tlx"},
        // A folder keeps its final "/", so its folder part is itself.
        {".", "/home/u", "/home/u/"},
        {"show/.", "/home/u", "/home/u/show/"},
        {"show/", "/home/u", "/home/u/show/"},
        // Bytes of any encoding pass through; "\" and ":" are ordinary characters here.
        {"\xC0:\\b.tlx", "/home/u", "/home/u/\xC0:\\b.tlx"},
        // As is: absolute, empty, or no working folder to go by.
        {"/abs/./x/../ep01.tlx", "/home/u", "/abs/./x/../ep01.tlx"},
        {"", "/home/u", ""},
        {"./ep01.tlx", "", "./ep01.tlx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AbsolutePath(c.path, c.folder), c.absolute) << c.path << " in " << c.folder;
}

TEST(StringList, IndexErrorAndFoldedSearch)
{
    // Get checks bounds on both sides and puts the index into the message. IndexOf folds case, so
    // "a" finds "A" at 1, and -1 means not found.
    TStringList l;
    l.Add("b");
    l.Add("A");
    EXPECT_EQ(test::MessageOf<EStringListError>([&] { (void)l.Get(2); }), "List index (2) out of bounds");
    EXPECT_THROW((void)l.Get(-1), EStringListError);
    EXPECT_EQ(l.IndexOf("a"), 1);
    EXPECT_EQ(l.IndexOf("c"), -1);
    l.Sort();
    EXPECT_EQ(l.Items(), (std::vector<std::string>{"A", "b"}));
    // SetText accepts CR LF and LF breaks, and Text ends every line with LF, so CR LF input comes
    // back with LF.
    l.SetText("x\r\ny\n");
    EXPECT_EQ(l.Text(), "x\ny\n");
}

namespace {
// Put gives the test a way to add an item together with its int object through AddObject.
struct Numbered : TObjectStringList<int> {
    void Put(std::string s, int n) { AddObject(std::move(s), n); }
};
} // namespace

TEST(ObjectStringList, ObjectsMoveWithTheirItems)
{
    Numbered l;
    l.Put("b", 1);
    l.Put("A", 2);
    l.Put("a", 3);   // equal to "A" under the fold: keeps its place after it
    // The sort is stable under the fold and moves each object with its item. The objects therefore
    // read 2, 3, 1, and Objects checks bounds like Get.
    l.Sort();
    EXPECT_EQ(l.Items(), (std::vector<std::string>{"A", "a", "b"}));
    EXPECT_EQ(l.Objects(0), 2);
    EXPECT_EQ(l.Objects(1), 3);
    EXPECT_EQ(l.Objects(2), 1);
    EXPECT_THROW((void)l.Objects(3), EStringListError);
}
