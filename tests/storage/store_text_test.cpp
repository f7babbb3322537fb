// The INI text as read and as written, look-up, changes and the parse after a flush; all in memory.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "storage/TeXtruct.h"
#include "support/TestFiles.h"

using namespace std::string_literals;

namespace tl {
namespace {

// Every store in this file is built from bytes under the name "test.tlx", which is why the refusal
// messages further down name that file and no file on disk is read.
TTeXtruct Parse(std::string_view text) { return TTeXtruct::FromBytes("test.tlx", text); }

// Appends the line end after every line, the last one included, so the text always ends with a
// break; a caller that wants no final break trims one end off.
std::string Joined(const std::vector<std::string>& lines, std::string_view end)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + std::string(end);
    return text;
}

// A small hand-edited scenario: a comment before the first section, blanks around a name and
// around =, a quoted value, a value holding =, and a line with no = at all. The sixth line, "stray
// line", is the one the text check names in the fault test below.
const std::vector<std::string> kHandWritten = {
    "; made by hand", "[root]", "  TabIndex = 2", "Title=\"Rip\"", "Pair=a=b", "stray line", "[Rip]",
    "Script List=a.srt/b.srt"};
// The fixed form the store writes of it: the comment stays as a head block with no empty line
// after it, blanks and the enclosing quotes go, Pair keeps everything after its first =, the stray
// line becomes the nameless entry "=stray line", and an empty line separates the sections.
const std::string kHandWrittenFlushed =
    "; made by hand\n[root]\nTabIndex=2\nTitle=Rip\nPair=a=b\n=stray line\n\n[Rip]\nScript List=a.srt/b.srt\n";

TEST(StoreText, HandWrittenFileReadsAndFlushesUnderAnyLineEnds)
{
    // All five line ends must give the same reads and the same bytes; the doubled CR LF only adds
    // blank lines, which the fixed form drops.
    for (const char* end : {"\n", "\r\n", "\r", "\n\r", "\r\n\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        for (bool finalBreak : {true, false}) {
            std::string text = Joined(kHandWritten, end);
            // Strip exactly one end so the last line, "Script List=a.srt/b.srt", stands without a
            // break; nothing read or written may change because of it.
            if (!finalBreak)
                text.resize(text.size() - std::string(end).size());
            TTeXtruct store = Parse(text);
            EXPECT_EQ(store.ReadInt("TabIndex"), 2);
            EXPECT_EQ(store.ReadStr("Title"), "Rip");
            EXPECT_EQ(store.ReadStr("Pair"), "a=b");
            std::vector<std::string> list;
            store.ReadList("Rip/Script List", list);
            EXPECT_EQ(list, (std::vector<std::string>{"a.srt", "b.srt"}));
            // ToBytes gives the fixed form straight from the parse, before any flush, and two
            // flushes in a row give it again.
            EXPECT_EQ(store.ToBytes(), kHandWrittenFlushed);
            EXPECT_EQ(store.FlushToBytes(), kHandWrittenFlushed);
            EXPECT_EQ(store.FlushToBytes(), kHandWrittenFlushed) << "a second flush changes nothing more";
        }
    }
}

struct TextCase {
    const char* name;
    std::string input;
    std::string written;
};

TEST(StoreText, ParsedTextIsWrittenInTheFixedForm)
{
    // Worked cases: in "quotes of a line without =" the whole line becomes the value of a nameless
    // entry, and as it has quotes at both ends the writer wraps it in one more pair, giving
    // =""x"". In "a mark after blanks is text" the trimmed line starts with the mark, not [, so it
    // and the key after it fall before any section and are dropped, leaving empty text. Control
    // bytes such as \x01 and NUL count as blanks at the ends: a line of them vanishes and a
    // trailing one is cut from a value, while inner ones stay.
    const TextCase cases[] = {
        {"empty text", "", ""},
        {"blank lines only", " \n\t\r\n\x01\n", ""},
        {"outer blanks of lines, names and values go", "\n\n  [A]  \n\t k \t=\t v \t\n\n", "[A]\nk=v\n"},
        {"section names keep their inner blanks", "[ A b ]\nk=v", "[ A b ]\nk=v\n"},
        {"empty section name", "[]\nk=v", "[]\nk=v\n"},
        {"lines before any section are dropped", "k=v\nstray\n[A]\nx=1", "[A]\nx=1\n"},
        {"brackets that do not enclose the line", "[A]\n[\n]\n[x\nx]", "[A]\n=[\n=]\n=[x\n=x]\n"},
        {"name ends at the first =", "[A]\n k = = v", "[A]\nk== v\n"},
        {"empty name before =", "[A]\n= v", "[A]\n=v\n"},
        {"values keep = ; [ ]", "[A]\nk=a=b;c[d]", "[A]\nk=a=b;c[d]\n"},
        {"enclosing quotes", "[A]\na=\"x\"\nb=\"\nc=\"\"\nd=\"x\ne=x\"\nf=\" x \"\ng=\"\"x\"\"",
         "[A]\na=x\nb=\nc=\nd=\"x\ne=x\"\nf=\" x \"\ng=\"\"x\"\"\n"},
        {"quotes of a line without =", "[A]\n\"x\"", "[A]\n=\"\"x\"\"\n"},
        {"comments stay at their places", "[A]\n;c1\nk=v\n  ; c2  \n[B]\n;c3=x",
         "[A]\n;c1\nk=v\n; c2\n\n[B]\n;c3=x\n"},
        {"head block with its lines, no empty line after it", "junk\n; head\nx=1\nplain\n; c2\n[A]\nk=v\n[B]",
         "; head\nx=1\n=plain\n; c2\n[A]\nk=v\n\n[B]\n"},
        {"head block alone", "; only\n", "; only\n"},
        {"bracketed name with ; is an ordinary section", "[;x]\nk=v\n[A]", "[;x]\nk=v\n\n[A]\n"},
        {"equal sections and keys are all kept", "[Rip]\nk=1\nK=2\n[rip]\nk=3", "[Rip]\nk=1\nK=2\n\n[rip]\nk=3\n"},
        {"empty sections keep their places", "[A]\n[B]\n[C]", "[A]\n\n[B]\n\n[C]\n"},
        {"bytes pass through", "[\xC0\xFF]\n\xE8\xE7=\xE8\x01\xE7\x01", "[\xC0\xFF]\n\xE8\xE7=\xE8\x01\xE7\n"},
        {"NUL bytes inside", "[A]\nk=a\0b\0"s, "[A]\nk=a\0b\n"s},
        {"a UTF-8 byte-order mark at the start is skipped", "\xEF\xBB\xBF[Root]\nTabIndex=2\n",
         "[Root]\nTabIndex=2\n"},
        {"also before a head block", "\xEF\xBB\xBF; head\n[A]", "; head\n[A]\n"},
        {"a second mark, or one further on, is text",
         "\xEF\xBB\xBF\xEF\xBB\xBF[A]\n[B]\n\xEF\xBB\xBFk=v", "[B]\n\xEF\xBB\xBFk=v\n"},
        {"a mark after blanks is text", " \xEF\xBB\xBF[A]\nk=v", ""},
    };
    // Each case is checked twice: as written straight from the parse, and after a flush, which
    // parses the written lines again and must reach the same bytes.
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTeXtruct store = Parse(c.input);
        EXPECT_EQ(store.ToBytes(), c.written);
        EXPECT_EQ(store.FlushToBytes(), c.written);
    }
}

TEST(StoreText, HeadBlockStructure)
{
    // "junk" before the comment is dropped; the comment line opens a head block that takes the
    // line itself as its name and holds the key lines up to the first bracketed section, so
    // exactly two sections result.
    const TTeXtruct store = Parse("junk\n; head\nx=1\n[A]\nk=v");
    ASSERT_EQ(store.Sections().size(), 2u);
    EXPECT_TRUE(store.Sections()[0].HeadBlock);
    EXPECT_EQ(store.Sections()[0].Name, "; head");
    EXPECT_EQ(store.Sections()[0].Entries, (std::vector<TIniEntry>{{"x", "1"}}));
    EXPECT_FALSE(store.Sections()[1].HeadBlock);
}

// The line between a scenario that opens and a file that is refused: the store writes back what
// it read of the first, up to the INI form (blanks, blank lines, line ends, quotes, a BOM).
TEST(StoreTextCheck, TextsTheStoreWritesBackAsItReadPass)
{
    const TextCase cases[] = {
        {"empty", "", ""},
        {"blank lines only", "\n  \n\t\n", ""},
        {"as a new scenario is written", "[Root]\nTabIndex=0\n", ""},
        {"from Windows: BOM, CR LF, blanks around =",
         "\xEF\xBB\xBF[Root]\r\nTabIndex = 1\r\nCurrentDestFile = ep01.srt\r\n\r\n[Rip]\r\n"
         "Script List = ep01.srt\r\n", ""},
        {"lone CR line ends, no final break", "[Root]\rTabIndex=1\r\r[Rip]\rScript List=a.srt", ""},
        {"tabs around names and values", "[Rip]\n\tScript List\t=\ta.srt\t\n", ""},
        {"a quoted value", "[Root]\nTitle=\"Rip\"\n", ""},
        {"a head block with a key", "; made by hand\nk=v\n; more\n[root]\nTabIndex=2\n", ""},
        {"comments only", "; a\n;b\n", ""},
        {"a stray line as the store has written it", "[Root]\n=stray line\n", ""},
        {"cp1251 and UTF-8 names", "[Rip]\nout.srt=0,  \xE8\xE7: \xEF\xF0\xE8\xEC\xE5\xF0.srt\n"
                                   "\xD0\xB2\xD1\x8B\xD1\x85\xD0\xBE\xD0\xB4.srt=1\n", ""},
        {"the older format", "[Root]\nRips=tv\n\n[Rip/tv]\nScript List=a.srt\n", ""},
        {"an empty section name, duplicate sections", "[]\nk=1\n[A]\n[A]\n", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The line number is printed only to locate a failure; for these texts no line is
        // compared.
        const TIniTextCheck check = CheckIniText(c.input);
        EXPECT_EQ(check.fault, TIniTextFault::None) << "line " << check.line;
        // What the store writes of it opens again.
        EXPECT_EQ(CheckIniText(Parse(c.input).ToBytes()).fault, TIniTextFault::None);
    }
}

TEST(StoreTextCheck, WhatTheStoreWouldDropOrChangeIsNamedWithItsLine)
{
    using test::Utf16le;
    struct FaultCase {
        const char* name;
        std::string text;
        TIniTextFault fault;
        size_t line;
    };
    const std::string scenario = "[Root]\r\nTabIndex=1\r\n";
    const FaultCase cases[] = {
        {"an SRT script", "1\n00:00:01,000 --> 00:00:02,000\nHello\n", TIniTextFault::BeforeFirstSection, 1},
        {"an SRT script with a BOM", "\xEF\xBB\xBF" "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n",
         TIniTextFault::BeforeFirstSection, 1},
        {"a key before the first section", "\n\nTabIndex=1\n[Root]\n", TIniTextFault::BeforeFirstSection, 3},
        {"an ASS script", "[Script Info]\n; Script generated by Aegisub\nTitle: ep01\nScriptType: v4.00+\n",
         TIniTextFault::NoKeyValue, 3},
        {"a stray line", Joined(kHandWritten, "\r\n"), TIniTextFault::NoKeyValue, 6},
        {"a section line left open", "[Root]\n[Events\n", TIniTextFault::NoKeyValue, 2},
        {"a nameless line in the head block", "; c\nstray\n[Root]\n", TIniTextFault::NoKeyValue, 2},
        {"UTF-16 with its BOM", Utf16le(scenario, true), TIniTextFault::NoText, 1},
        {"UTF-16 without a BOM", Utf16le(scenario, false), TIniTextFault::NoText, 1},
        {"NUL in a value", "[Root]\nk=a\0b\n"s, TIniTextFault::NoText, 2},
        {"a control byte the store would trim", "[Root]\nk=v\x01\n", TIniTextFault::NoText, 2},
        {"an end-of-file mark", "[Root]\r\nk=v\r\n\x1A", TIniTextFault::NoText, 3},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TIniTextCheck check = CheckIniText(c.text);
        EXPECT_EQ(check.fault, c.fault);
        EXPECT_EQ(check.line, c.line);
    }
    // Only that some fault is found in 4096 noise bytes is asserted, not which fault or on which
    // line.
    EXPECT_NE(CheckIniText(test::NoiseBytes(4096)).fault, TIniTextFault::None) << "random bytes";
}

TEST(StoreLookup, FoldsAsciiLettersOnly)
{
    // The text sets the traps: a head block with a key, a comment and a stray line under root, a
    // section name with a trailing blank, a section named by a byte above ASCII, and two sections
    // that differ only in case, the first with a duplicate key.
    const TTeXtruct store = Parse(
        "; head\nh=1\n[root]\nTabIndex=2\n;c\nstray\n[Rip ]\nk=1\n[\xC0]\nk=2\n[Dup]\nk=first\nk=second\n[dup]\nk=third\nj=4");
    // A path without / looks in Root, and names compare with ASCII letters folded, so both
    // spellings find TabIndex under [root].
    EXPECT_EQ(store.ReadStr("ROOT/tabindex"), "2");
    EXPECT_EQ(store.ReadStr("tabINDEX"), "2");
    EXPECT_EQ(store.ReadStr("Rip /K"), "1");
    EXPECT_EQ(store.ReadStr("Rip/k"), "") << "lengths must match";
    EXPECT_EQ(store.ReadStr("\xC0/k"), "2");
    EXPECT_EQ(store.ReadStr("\xE0/k"), "") << "bytes beyond ASCII are not folded";
    EXPECT_EQ(store.ReadStr("; head/h"), "") << "head blocks are never found";
    EXPECT_EQ(store.ReadStr("Root/;c"), "") << "comments are never found";
    EXPECT_EQ(store.ReadStr("Root/"), "") << "nameless entries are never found";
    EXPECT_EQ(store.ReadStr("Root/stray"), "");
    EXPECT_EQ(store.ReadStr("dup/k"), "first") << "the first section and key of a name win";
    EXPECT_EQ(store.ReadStr("Dup/j"), "") << "only the first section of a name is searched";
}

struct ChangeCase {
    const char* name;
    std::string before;
    std::string path;
    std::string value;
    std::string after;
};

TEST(StoreChange, WritesReplaceAppendOrRemove)
{
    const std::string twoSections = "[A]\nk=1\n\n[B]\nm=2\n";
    // Worked cases: the path splits at its last /, so "a/b/c" goes to section "a/b"; a missing
    // section is appended after an empty line, named as the path spells it; a replaced key keeps
    // its stored name and case; an empty value removes only the first matching key and never
    // creates a section or key.
    const ChangeCase cases[] = {
        {"replace in place, stored name keeps its case", "[Root]\nTabIndex=2\nX=1", "tabindex", "5",
         "[Root]\nTabIndex=5\nX=1\n"},
        {"new key at the end of its section", twoSections, "a/n", "3", "[A]\nk=1\nn=3\n\n[B]\nm=2\n"},
        {"new section at the end, named as asked", twoSections, "new Sec/Key", "v", twoSections + "\n[new Sec]\nKey=v\n"},
        {"path without / goes to Root", "", "TabIndex", "1", "[Root]\nTabIndex=1\n"},
        {"section name may hold /", "", "a/b/c", "1", "[a/b]\nc=1\n"},
        {"empty value removes the key, the section stays", "[Rip]\nk=1", "RIP/K", "", "[Rip]\n"},
        {"empty value for a missing key creates nothing", twoSections, "A/none", "", twoSections},
        {"empty value for a missing section creates nothing", twoSections, "C/k", "", twoSections},
        {"only the first of equal keys changes", "[A]\nk=1\nk=2", "A/k", "", "[A]\nk=2\n"},
        {"duplicate section: the first is written", "[A]\nk=1\n[A]\nj=2", "A/j", "3", "[A]\nk=1\nj=3\n\n[A]\nj=2\n"},
        {"outer blanks and quotes of a value are written in one more pair of quotes", "", "A/k", " \"x\" ",
         "[A]\nk=\" \"x\" \"\n"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTeXtruct store = Parse(c.before);
        store.WriteStr(c.path, c.value);
        // ToBytes is compared without a flush, so each change must already show in the written
        // form.
        EXPECT_EQ(store.ToBytes(), c.after);
    }
}

TEST(StoreChange, EmptyNamesReadAsDefaults)
{
    // The text does hold a nameless key under Root and a key k under the nameless section, yet
    // every empty name reads as the defaults, "" and 0.
    const TTeXtruct store = Parse("[Root]\n=5\n[]\nk=6");
    for (const char* path : {"", "Root/", "/k"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(store.ReadStr(path), "");
        EXPECT_EQ(store.ReadInt(path), 0);
    }
}

TEST(StoreReparse, FlushParsesTheWrittenLinesAgain)
{
    // Two sections named A: the write lands in the first, after its j, and the value with outer
    // blanks and enclosing quotes goes inside one more pair of quotes.
    TTeXtruct store = Parse("[A]\nj=1\n[A]\nj=2\n");
    store.WriteStr("A/k", "  \"x\"  ");

    const std::string first = "[A]\nj=1\nk=\"  \"x\"  \"\n\n[A]\nj=2\n";
    EXPECT_EQ(store.FlushToBytes(), first);
    EXPECT_EQ(store.ReadStr("A/k"), "  \"x\"  ") << "the parse takes off only the quotes the writer added";
    // The sections after the flush equal those of a fresh parse of the written bytes, so the store
    // holds just what its own output parses to.
    EXPECT_EQ(Parse(first).Sections(), store.Sections());
    EXPECT_EQ(store.FlushToBytes(), first) << "the written form is a fixed point";
}

// A break in a name or value would split its line of the file, and a control byte would make the
// file one that the developer window refuses to open: every typed write is refused before it
// changes anything, with the text and the file named.
TEST(StoreChange, ATextWithALineEndOrAnotherControlByteIsRefused)
{
    const std::string before = "[Root]\nk=old\n";
    // The expected message names the file given to Parse and, in quotes, the exact piece of text
    // refused.
    const auto refused = [](std::string_view text) {
        return "Нельзя сохранить в файл \"test.tlx\" текст с переводом строки или управляющим символом: \"" +
               std::string(text) + "\".";
    };
    struct Refusal {
        const char* name;
        std::function<void(TTeXtruct&)> write;
        // The refused piece: the value, or the section or key taken out of the path, or the single
        // list item or line at fault, never the whole path or list.
        std::string named;
    };
    const Refusal cases[] = {
        {"LF in a value", [](TTeXtruct& s) { s.WriteStr("k", "a\nb"); }, "a\nb"},
        {"CR in a value", [](TTeXtruct& s) { s.WriteStr("k", "a\rb"); }, "a\rb"},
        {"CR LF at the end of a value", [](TTeXtruct& s) { s.WriteStr("k", "dir/\r\n"); }, "dir/\r\n"},
        {"NUL in a value", [](TTeXtruct& s) { s.WriteStr("k", "a\0b"s); }, "a\0b"s},
        {"another control byte", [](TTeXtruct& s) { s.WriteStr("k", "a\x1F"); }, "a\x1F"},
        {"LF in a section", [](TTeXtruct& s) { s.WriteStr("a\nb.srt/ActiveSource", "x.srt"); }, "a\nb.srt"},
        {"LF in a section, for a removal", [](TTeXtruct& s) { s.WriteStr("a\nb.srt/ActiveSource", ""); }, "a\nb.srt"},
        {"CR in a key", [](TTeXtruct& s) { s.WriteInt("Rip/a\rb.srt", 1); }, "a\rb.srt"},
        {"a list item", [](TTeXtruct& s) { s.WriteList("k", std::vector<std::string>{"a.srt", "b\nc.srt"}); },
         "b\nc.srt"},
        {"a line of a multi-line value", [](TTeXtruct& s) { s.WriteLines("k", std::vector<std::string>{"a", "b\r"}); },
         "b\r"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        TTeXtruct store = Parse(before);
        EXPECT_EQ(test::MessageOf<Exception>([&] { c.write(store); }), refused(c.named));
        // The text parsed is already in fixed form, so equal bytes show that a refused write,
        // removals included, left no partial change such as a new section or key.
        EXPECT_EQ(store.ToBytes(), before);
    }

    // Tabs and every byte from 0x20 up are text: cp1251 and UTF-8 letters, DEL.
    TTeXtruct store = Parse(before);
    // Tabs, cp1251 and UTF-8 bytes and DEL are written and read back unchanged, unlike the bytes
    // below 0x20 refused above.
    store.WriteStr("k", "a\tb \xE8\xE7 \xD0\xB8\xD0\xB7 \x7F");
    EXPECT_EQ(store.ReadStr("k"), "a\tb \xE8\xE7 \xD0\xB8\xD0\xB7 \x7F");
}

} // namespace
} // namespace tl
