// The path rule and the typed values: integers, Booleans, lists and multi-line texts.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "storage/TeXtruct.h"

namespace tl {
namespace {

using Items = std::vector<std::string>;

// Every test builds its store from bytes this way, under the file name "test.tlx".
TTeXtruct Parse(std::string_view text) { return TTeXtruct::FromBytes("test.tlx", text); }

// SectionOf takes everything before the last '/' and KeyOf everything after it. A path without '/'
// falls in the section "Root". For example, "a/b/c" gives section "a/b" and key "c", and "/" gives
// an empty section and an empty key.
TEST(StorePath, CutsAtTheLastSlash)
{
    struct Case {
        const char* path;
        const char* section;
        const char* key;
    };
    const Case cases[] = {
        {"Rip/Script List", "Rip", "Script List"},
        {"ep01_bd.srt/ActiveSource", "ep01_bd.srt", "ActiveSource"},
        {"a/b/c", "a/b", "c"},
        {"TabIndex", "Root", "TabIndex"},
        {"", "Root", ""},
        {"Rip/", "Rip", ""},
        {"/x", "", "x"},
        {"/", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(TTeXtruct::SectionOf(c.path), c.section);
        EXPECT_EQ(TTeXtruct::KeyOf(c.path), c.key);
    }
}

// ReadInt reads decimal with a sign, hex after 0x, 0X or $, binary after % and octal after &, and
// it accepts a value in double quotes. A value outside int32, or one with characters left over,
// reads as 0. For example, "&17" is 1*8+7 = 15, and "2147483648", one past INT32_MAX, is 0. In
// this table ReadBool is true exactly where ReadInt is non-zero.
TEST(StoreValues, IntegersAndBooleansAsStored)
{
    struct Case {
        const char* stored;
        int32_t asInt;
        bool asBool;
    };
    const Case cases[] = {
        {"16", 16, true},
        {"0x10", 16, true},
        {"0X10", 16, true},
        {"$10", 16, true},
        {"$fF", 255, true},
        {"-5", -5, true},
        {"+7", 7, true},
        {"%101", 5, true},
        {"&17", 15, true},
        {"2", 2, true},
        {"-1", -1, true},
        {"0", 0, false},
        {"2147483647", INT32_MAX, true},
        {"-2147483648", INT32_MIN, true},
        {"2147483648", 0, false},
        {"3000000000", 0, false},
        {"abc", 0, false},
        {"12abc", 0, false},
        {"1.5", 0, false},
        {"0x", 0, false},
        {"0x1G", 0, false},
        {"$", 0, false},
        {"%102", 0, false},
        {"&8", 0, false},
        {"\"12\"", 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const TTeXtruct store = Parse(std::string("[Root]\nv=") + c.stored);
        EXPECT_EQ(store.ReadInt("v"), c.asInt);
        EXPECT_EQ(store.ReadBool("v"), c.asBool);
    }
    // An empty value and a missing key read alike: 0, false and "".
    const TTeXtruct empty = Parse("[Root]\nv=\n");
    EXPECT_EQ(empty.ReadInt("v"), 0);
    EXPECT_FALSE(empty.ReadBool("v"));
    EXPECT_EQ(empty.ReadInt("missing"), 0);
    EXPECT_FALSE(empty.ReadBool("missing"));
    EXPECT_EQ(empty.ReadStr("missing"), "");
}

TEST(StoreValues, IntegersAndBooleansAreWrittenAsDecimalText)
{
    // A key written without a section goes under [Root], and keys stay in the order they were
    // written. Booleans are stored as 1 and 0.
    TTeXtruct store = Parse("");
    store.WriteInt("a", 0);
    store.WriteInt("b", -5);
    store.WriteInt("c", INT32_MAX);
    store.WriteInt("d", INT32_MIN);
    store.WriteBool("e", true);
    store.WriteBool("f", false);
    EXPECT_EQ(store.ToBytes(), "[Root]\na=0\nb=-5\nc=2147483647\nd=-2147483648\ne=1\nf=0\n");
    // The lowest int32 written as text must also parse back exactly.
    EXPECT_EQ(store.ReadInt("d"), INT32_MIN);
}

// A list written, the text the file must then hold, and what reading it back gives.
struct ListCase {
    Items items;
    std::optional<std::string> stored; // nullopt: the key is removed
    Items readBack;
};

// Items are joined by '/' with no escaping, so an item "a/b" reads back as two items. Writing no
// items, or a single empty item, removes the key instead of storing "". Reading drops exactly one
// trailing empty item: "a//" splits into "a", "", "" and reads as {"a", ""}.
TEST(StoreValues, ListsRoundTrip)
{
    const ListCase cases[] = {
        {{}, std::nullopt, {}},
        {{""}, std::nullopt, {}},
        {{"", ""}, "/", {""}},
        {{"a.srt", "b.srt"}, "a.srt/b.srt", {"a.srt", "b.srt"}},
        {{"a/b"}, "a/b", {"a", "b"}},
        {{"a", ""}, "a/", {"a"}},
        {{"", "a"}, "/a", {"", "a"}},
        {{"a", "", "b"}, "a//b", {"a", "", "b"}},
        {{"a", "", ""}, "a//", {"a", ""}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.items));
        // Each case starts from an old value, so the write must replace it or remove the key.
        TTeXtruct store = Parse("[Rip]\nScript List=old\n");
        TStringList list;
        for (const std::string& item : c.items)
            list.Add(item);
        store.WriteList("Rip/Script List", list);
        EXPECT_EQ(store.ToBytes(), c.stored ? "[Rip]\nScript List=" + *c.stored + "\n" : "[Rip]\n");

        TStringList readList;
        // The stale item shows that ReadList empties its target before filling it.
        readList.Add("left over");
        store.ReadList("Rip/Script List", readList);
        EXPECT_EQ(readList.Items(), c.readBack);
        Items readItems{"left over"};
        // Section and key are found regardless of case.
        store.ReadList("rip/script list", readItems);
        EXPECT_EQ(readItems, c.readBack);

        // The vector overload must store the same text as the TStringList one; a removed key reads
        // as "".
        TTeXtruct viaVector = Parse("");
        viaVector.WriteList("Rip/Script List", c.items);
        EXPECT_EQ(viaVector.ReadStr("Rip/Script List"), c.stored.value_or(""));
    }
}

// Lines are joined by the marker {{/n}}, and '/' and '=' pass unescaped. A value with spaces at
// either end is written in double quotes, which keeps the spaces. ReadLines drops one trailing
// empty line, as ReadList does. ReadText joins the lines with CRLF and trims spaces and line
// breaks at both ends of the whole text, so {"", "a"} gives "a".
TEST(StoreValues, MultiLineTextsRoundTrip)
{
    struct Case {
        Items lines;
        std::optional<std::string> stored;
        Items readBack;
        std::string text;
    };
    const Case cases[] = {
        {{}, std::nullopt, {}, ""},
        {{""}, std::nullopt, {}, ""},
        {{"a", "b"}, "a{{/n}}b", {"a", "b"}, "a\r\nb"},
        {{"", "a"}, "{{/n}}a", {"", "a"}, "a"},
        {{"a", ""}, "a{{/n}}", {"a"}, "a"},
        {{"  x", "", "y  ", ""}, "\"  x{{/n}}{{/n}}y  {{/n}}\"", {"  x", "", "y  "}, "x\r\n\r\ny"},
        {{"a/b", "c=d"}, "a/b{{/n}}c=d", {"a/b", "c=d"}, "a/b\r\nc=d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        TTeXtruct store = Parse("[Rip]\nSSA Header=old\n");
        TStringList list;
        for (const std::string& line : c.lines)
            list.Add(line);
        store.WriteLines("Rip/SSA Header", list);
        EXPECT_EQ(store.ToBytes(), c.stored ? "[Rip]\nSSA Header=" + *c.stored + "\n" : "[Rip]\n");

        TStringList readList;
        readList.Add("left over");
        store.ReadLines("Rip/SSA Header", readList);
        EXPECT_EQ(readList.Items(), c.readBack);
        EXPECT_EQ(store.ReadText("Rip/SSA Header"), c.text);

        TTeXtruct viaVector = Parse("");
        viaVector.WriteLines("Rip/SSA Header", c.lines);
        Items readItems;
        viaVector.ReadLines("Rip/SSA Header", readItems);
        EXPECT_EQ(readItems, c.readBack);
    }
}

// Only the full marker splits a line, so "{{/n}" stays one line. In "{{{/n}}}" the marker starts
// after the first '{', which leaves the lines "{" and "}". In "a{{/n}}{{/n}}{{/n}}" the four
// pieces lose one trailing empty line, giving {"a", "", ""}.
TEST(StoreValues, MultiLineTextsAsStoredByHand)
{
    struct Case {
        const char* stored;
        Items lines;
        const char* text;
    };
    const Case cases[] = {
        {"{{/n}", {"{{/n}"}, "{{/n}"},
        {"{{{/n}}}", {"{", "}"}, "{\r\n}"},
        {"a{{/n}}{{/n}}{{/n}}", {"a", "", ""}, "a"},
        {"{{/n}}{{/n}} b", {"", "", " b"}, "b"},
        {"a{{/n}}}b", {"a", "}b"}, "a\r\n}b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const TTeXtruct store = Parse(std::string("[Root]\nv=") + c.stored);
        Items lines;
        store.ReadLines("v", lines);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(store.ReadText("v"), c.text);
    }
}

} // namespace
} // namespace tl
