// What a store takes comes back byte for byte from its file in a new store, or is refused where
// it is written, naming the name at fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "storage/TeXtruct.h"
#include "support/TestFiles.h"

namespace tl {
namespace {

using test::MessageOf;
using test::ReadFile;
using test::TempDir;

struct Kept {
    const char* name;
    std::string path;
    std::string value;
    std::string line; // the line of the file that holds it
};

TEST(StoreRoundTrip, ValuesAndNamesComeBackFromTheFileAsWritten)
{
    const Kept cases[] = {
        // Values the reader would trim or unquote: inside one more pair of quotes.
        {"leading blank", "Root/SelectedSourcesList", " ep01.srt", "SelectedSourcesList=\" ep01.srt\""},
        {"trailing blank", "Rip/k", "ep01.srt ", "k=\"ep01.srt \""},
        {"leading tab", "Rip/k", "\tx", "k=\"\tx\""},
        {"trailing tab", "Rip/k", "x\t", "k=\"x\t\""},
        {"blanks only", "Rip/k", " \t ", "k=\" \t \""},
        {"enclosing quotes", "Rip/k", "\"x\"", "k=\"\"x\"\""},
        {"a lone quote", "Rip/k", "\"", "k=\"\"\""},
        {"two quotes", "Rip/k", "\"\"", "k=\"\"\"\""},
        {"quotes at both ends, one inside", "Rip/k", "\"a\" b\"", "k=\"\"a\" b\"\""},
        {"a key line that would read as a section", "Rip/[a", "b]", "[a=\"b]\""},
        // Values that need no quoting are written as they are.
        {"a plain name", "Rip/k", "ep01.srt", "k=ep01.srt"},
        {"embedded =", "Rip/k", "a=b", "k=a=b"},
        {"inner blanks", "Rip/k", "a \"b\" c", "k=a \"b\" c"},
        {"a quote at one end only", "Rip/k", "\"x", "k=\"x"},
        {"the other end", "Rip/k", "x\"", "k=x\""},
        {"; [ ] in a value", "Rip/k", ";x[y]", "k=;x[y]"},
        {"cp1251 bytes", "Rip/\xE8\xE7.srt", "\xE8\xE7 ", "\xE8\xE7.srt=\"\xE8\xE7 \""},
        // Names the reader gives back: a section takes everything between its brackets.
        {"a section with outer blanks", " s /k", "v", "k=v"},
        {"a section with brackets", "a]b[/k", "v", "k=v"},
        {"a section with =", "a=b.srt/ActiveSource", "v", "ActiveSource=v"},
        {"a key with brackets", "Rip/[Group] ep01.srt", "v", "[Group] ep01.srt=v"},
        {"a key with inner blanks and ;", "Rip/a ;b", "v", "a ;b=v"},
    };
    for (const Kept& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / "s.tlx";
        {
            TTeXtruct store(path);
            store.WriteStr(c.path, c.value);
            EXPECT_EQ(store.ReadStr(c.path), c.value);
            store.Flush();
            EXPECT_EQ(store.ReadStr(c.path), c.value) << "after the flush's parse";
        }
        const std::string written = ReadFile(path);
        EXPECT_NE(written.find("\n" + c.line + "\n"), std::string::npos) << written;
        TTeXtruct reopened(path);
        EXPECT_EQ(reopened.ReadStr(c.path), c.value);
        reopened.Flush();
        EXPECT_EQ(ReadFile(path), written) << "a new store writes the file back byte for byte";
        EXPECT_EQ(CheckIniText(written).fault, TIniTextFault::None);
    }
}

TEST(StoreRoundTrip, ListsAndLinesKeepTheirOuterBlanks)
{
    TempDir dir;
    const std::string path = dir / "s.tlx";
    const std::vector<std::string> sources = {" ep01.srt", "ep01.srt "};
    const std::vector<std::string> header = {" [Script Info]", "Title: ep01 "};
    {
        TTeXtruct store(path);
        store.WriteList("SelectedSourcesList", sources);
        store.WriteLines("Rip/SSA Header", header);
        store.Flush();
    }
    TTeXtruct reopened(path);
    std::vector<std::string> read;
    reopened.ReadList("SelectedSourcesList", read);
    EXPECT_EQ(read, sources);
    reopened.ReadLines("Rip/SSA Header", read);
    EXPECT_EQ(read, header);
}

// A name the file would not give back is refused as a line break is: the store and its file stay
// as they were, and the message names that name, not the path or the value.
TEST(StoreRoundTrip, NamesTheFileWouldChangeOrDropAreRefused)
{
    struct Refused {
        const char* name;
        std::string path;
        std::string value;
        std::string named;
        std::string why;
    };
    const std::string outer = "имя начинается или кончается пробелом или табуляцией";
    const Refused cases[] = {
        {"a key with a leading blank", "Rip/ ep01.srt", "v", " ep01.srt", outer},
        {"a key with a trailing blank", "Rip/ep01.srt ", "v", "ep01.srt ", outer},
        {"a key with a leading tab", "Rip/\tk", "v", "\tk", outer},
        {"a key with =", "Rip/a=b.srt", "v", "a=b.srt", "в имени ключа есть \"=\""},
        {"an empty key", "Rip/", "v", "", "имя пустое"},
        {"the empty path", "", "v", "", "имя пустое"},
        {"a key beginning with ;", "Rip/;k", "v", ";k", "имя начинается с \";\""},
        {"an empty section", "/k", "v", "", "имя пустое"},
        {"a section beginning with ;", ";s/k", "v", ";s", "имя начинается с \";\""},
        {"a removal under such a name", "Rip/ k", "", " k", outer},
    };
    const std::string before = "[Root]\nk=old\n";
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / "s.tlx";
        test::WriteFile(path, before);
        TTeXtruct store(path);
        EXPECT_EQ(MessageOf<Exception>([&] { store.WriteStr(c.path, c.value); }),
                  "Нельзя сохранить в файл \"" + path + "\" имя \"" + c.named + "\": " + c.why + ".");
        EXPECT_FALSE(store.Changed());
        store.Flush();
        EXPECT_EQ(ReadFile(path), before);
    }
}

} // namespace
} // namespace tl
