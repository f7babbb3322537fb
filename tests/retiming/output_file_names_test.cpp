#include "retiming/OutputFileNames.h"

#include <gtest/gtest.h>

#include <string>

namespace tl {
namespace {

TEST(OutputFileNameCheck, TableOfNames)
{
    struct Case {
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"Серия 01.srt", true},               // UTF-8 Cyrillic: every byte from 0x80 up
        {"\xD1\xE5\xF0\xE8\xFF 01.srt", true}, // the same name in cp1251
        {"01", true},
        {"ep(2)+op.srt", true},
        {"ABC", true},
        {"a b", true},
        {"a ", true},           // the add command trims it
        {"a,b-c.d", true},
        {"[a]`{~}", true},      // 0x5B-0x60 and 0x7B-0x7F count as letters
        {"", false},
        {".srt", false},
        {" a", false},
        {"-a", false},
        {"(a", false},
        {"a/b", false},
        {"a=b", false},
        {"a:b", false},
        {"a\\b", true},          // 0x5C lies in the letter range
        {"a*b", false},
        {"a!b", false},
        {"a'b", false},
        {"a@b", false},
        {"a?b", false},
        {"a;b", false},
        {"a\tb", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidOutputFileName(c.name), c.valid) << '"' << c.name << '"';
}

TEST(OutputFileNameCheck, EveryByteAfterTheFirst)
{
    // What rule 3 adds to the letters and digits, and nothing else below 0x41.
    for (int b = 0; b < 256; ++b) {
        const bool letter = (b >= 0x30 && b <= 0x39) || b >= 0x41;
        const bool inner = letter || b == 0x20 || b == 0x28 || b == 0x29 || (b >= 0x2B && b <= 0x2E);
        const std::string first(1, static_cast<char>(b));
        EXPECT_EQ(IsValidOutputFileName(first), letter) << b;
        EXPECT_EQ(IsValidOutputFileName("a" + first), inner) << b;
    }
}

TEST(OutputFileNameOf, ExtensionForcedThenTrimmed)
{
    struct Case {
        const char* typed;
        const char* name;
    };
    const Case cases[] = {
        {"ep01", "ep01.srt"},
        {"ep01.srt", "ep01.srt"},
        {"ep01.ass", "ep01.srt"},
        {"ep01.bd.ssa", "ep01.bd.srt"},
        {"ep01.", "ep01.srt"},
        {"a ", "a .srt"},        // the blank stands before the new extension and stays
        {"  ", ".srt"},
        {"a .ass ", "a .srt"},   // the extension " .ass " is replaced whole
        {"dir.x/ep01", "dir.x/ep01.srt"},
        {"Серия 01", "Серия 01.srt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputFileNameFor(c.typed), c.name) << '"' << c.typed << '"';
}

} // namespace
} // namespace tl
