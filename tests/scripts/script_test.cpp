/*
 * Checks the line encoding all scripts share, where ten-digit start and duration columns come
 * before the fields. It also checks how phrase text is found, how lines sort, and how scripts are
 * created: the reader is chosen by extension, new and read scripts get different flags, and
 * failures to open are reported with the system's text. A read script that is saved, or a new one
 * that is released, writes nothing.
 */
#include "scripts/Script.h"

#include "support/TestFiles.h"

#include <filesystem>

#include <unistd.h>

namespace tl {
namespace {

TEST(ScriptLine, ColumnsAndFields)
{
    // The start and the duration are each zero-padded to ten digits: 1000 becomes "0000001000" and
    // 1500 becomes "0000001500". The fields follow unchanged.
    const std::string line = MakeScriptLine(1000, 1500, ",,,,,,,,,Hi\r\nthere");
    EXPECT_EQ(line, "00000010000000001500,,,,,,,,,Hi\r\nthere");
    EXPECT_EQ(LineStart(line), 1000);
    EXPECT_EQ(LineDuration(line), 1500);
    EXPECT_EQ(LineFields(line), ",,,,,,,,,Hi\r\nthere");
    // The largest 32-bit value fills all ten digits.
    EXPECT_EQ(MakeScriptLine(2147483647, 0, "x"), "21474836470000000000x");
    // A line shorter than twenty characters has empty fields and an empty duration column, and
    // parsing that empty column is refused.
    EXPECT_EQ(LineFields("0000000001"), "");
    EXPECT_EQ(test::MessageOf<EConvertError>([] { LineDuration("0000000001"); }),
              "\"\" is an invalid integer");
    // Columns that are not ten plain digits follow the text-to-integer rule.
    EXPECT_EQ(LineStart("     -1050"), -1050);
    // A "$" prefix reads the rest as hexadecimal: 0x10 is 16.
    EXPECT_EQ(LineStart("$00000010"), 16);
    // One past the largest 32-bit value is refused.
    EXPECT_EQ(test::MessageOf<EConvertError>([] { LineStart("2147483648"); }),
              "\"2147483648\" is an invalid integer");
    EXPECT_EQ(test::MessageOf<EConvertError>([] { LineStart("00000001x0"); }),
              "\"00000001x0\" is an invalid integer");
}

// A line with only eight commas, or an empty line, has empty text. PhraseText checks its index
// against the list's bounds on both sides.
TEST(ScriptLine, PhraseTextIsAfterTheNinthComma)
{
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"00000010000000002000,,,,,,,,,a, b", "a, b"},
        {"00000010000000002000Dialogue: 0,0:00:01.00,0:00:03.00,Default,,0,0,0,,Hi, you", "Hi, you"},
        {"00000010000000002000,,,,,,,,", ""},
        {"00000010000000002000,,,,,,,,,", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhraseTextOf(c.line), c.text) << c.line;

    auto script = TSrtScript::CreateNew("a.srt");
    script->Add("00000010000000002000,,,,,,,,,a, b");
    EXPECT_EQ(script->PhraseText(0), "a, b");
    EXPECT_EQ(test::MessageOf<EStringListError>([&] { script->PhraseText(1); }),
              "List index (1) out of bounds");
    EXPECT_EQ(test::MessageOf<EStringListError>([&] { script->PhraseText(-1); }),
              "List index (-1) out of bounds");
}

// Lines sort as text. Because both columns are zero-padded to ten digits, text order matches time
// order for non-negative times. For example, "0000000005" sorts before "0000090000", (5, 3) comes
// before (5, 7), and 2147483647 comes last.
TEST(ScriptLine, SortGivesTimeOrder)
{
    auto script = TSrtScript::CreateNew("a.srt");
    for (const auto& [start, duration, text] :
         std::initializer_list<std::tuple<int32_t, int32_t, const char*>>{
             {90000, 10, "late"}, {5, 7, "b"}, {5, 3, "a"}, {1000, 0, "c"}, {2147483647, 1, "last"}})
        script->Add(MakeScriptLine(start, duration, std::string(",,,,,,,,,") + text));
    script->Sort();
    std::vector<std::string> texts;
    for (int i = 0; i < script->Count(); ++i)
        texts.push_back(script->PhraseText(i));
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c", "late", "last"}));

    // Equal times: the fields decide, ignoring letter case (cp1251 letters included).
    auto same = TSrtScript::CreateNew("b.srt");
    same->Add(MakeScriptLine(1, 1, ",,,,,,,,,\xC1"));  // cp1251 capital Be
    same->Add(MakeScriptLine(1, 1, ",,,,,,,,,\xE0"));  // cp1251 small a
    same->Sort();
    // Compared byte by byte, 0xC1 would come first. Ignoring case, small a sorts before capital
    // Be.
    EXPECT_EQ(same->PhraseText(0), "\xE0");
}

// A new script starts empty, with both flags set and no header.
TEST(Script, CreateNewIsEmptyAndWritable)
{
    auto script = TSrtScript::CreateNew("out/ep01.srt");
    EXPECT_EQ(script->Count(), 0);
    EXPECT_EQ(script->FFileName, "out/ep01.srt");
    EXPECT_TRUE(script->FSaveOnFree);
    EXPECT_TRUE(script->FWritable);
    EXPECT_EQ(script->FHeader, "");
}

// The extension is matched in any case, and only the final extension counts: a folder named
// "dir.ssa" does not change the choice. A read script has FWritable false while FSaveOnFree stays
// true.
TEST(Script, CreateChoosesTheReaderByExtension)
{
    const std::string srt = "1\n00:00:01,000 --> 00:00:02,000\nHi\n";
    const std::string ssa = "[Events]\nFormat: x\nDialogue: 0,0:00:01.00,0:00:02.00,,,,,,,Hi\n";
    for (const char* name : {"a.srt", "a.SRT", "dir.ssa/a.Srt"}) {
        auto s = TSrtScript::CreateFromBytes(name, srt);
        ASSERT_EQ(s->Count(), 1) << name;
        EXPECT_EQ(s->FHeader, "") << name;
        EXPECT_EQ(s->FFileName, name);
        EXPECT_TRUE(s->FSaveOnFree);
        EXPECT_FALSE(s->FWritable);
    }
    for (const char* name : {"a.ssa", "a.ass", "a.AsS"}) {
        auto s = TSrtScript::CreateFromBytes(name, ssa);
        ASSERT_EQ(s->Count(), 1) << name;
        EXPECT_EQ(s->FHeader, "[Events]\r\nFormat: x") << name;
    }
    // The content never decides: SSA bytes under an SRT name are read as SRT.
    EXPECT_EQ(test::MessageOf<Exception>([&] { TSrtScript::CreateFromBytes("a.srt", ssa); }),
              "a.srt\n\rСтрока 1: Ожидался номер фразы, найдено \"[Events]\"");
}

TEST(Script, UnsupportedExtensionIsRefusedBeforeOpening)
{
    // A name whose folder does not exist still gets the format message, so the extension is
    // checked before any opening. Names where ".srt" is not the final extension are refused as
    // well.
    for (const char* name : {"a.txt", "a", "a.srt.bak", "dir.srt/a", "/no/such/folder/a.sub"}) {
        EXPECT_EQ(test::MessageOf<Exception>([&] { TSrtScript::Create(name); }),
                  std::string("Неподдерживаемый формат файла: ") + name
                      + "\n\rПоддерживаются только *.SRT и *.SSA")
            << name;
    }
}

TEST(Script, OpenFailureCarriesTheSystemText)
{
    test::TempDir dir;
    const std::string missing = dir / "missing.srt";
    EXPECT_EQ(test::MessageOf<Exception>([&] { TSrtScript::Create(missing); }),
              missing + "\n\rСбой при открытии файла: File not found");

    const std::string locked = dir / "locked.ass";
    test::WriteFile(locked, "[Events]\nFormat: x\n");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    // Root ignores file permissions and could open the file, so the access check runs only for
    // other users.
    if (::geteuid() != 0) {
        EXPECT_EQ(test::MessageOf<Exception>([&] { TScript::Create(locked); }),
                  locked + "\n\rСбой при открытии файла: Access denied");
    }
}

// TScript::Create reads the same lines as TSrtScript::Create and also marks the script as not
// writable.
TEST(Script, TScriptReadsLikeTSrtScript)
{
    const std::string path = test::DataPath("srt_with_bom.srt");
    std::unique_ptr<TScript> shown = TScript::Create(path);
    auto plain = TSrtScript::Create(path);
    EXPECT_EQ(shown->Items(), plain->Items());
    EXPECT_EQ(shown->FFileName, path);
    EXPECT_FALSE(shown->FWritable);
}

// The new script has FSaveOnFree set, yet releasing it creates no file. Saving the read script
// leaves its bytes on disk unchanged.
TEST(Script, ReleasingAScriptWritesNothing)
{
    test::TempDir dir;
    {
        auto fresh = TSrtScript::CreateNew(dir / "new.srt");
        fresh->Add(MakeScriptLine(0, 1, ",,,,,,,,,x"));
        const std::string read = dir / "read.srt";
        test::WriteFile(read, "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
        auto old = TSrtScript::Create(read);
        old->Save(); // not writable: nothing happens
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "new.srt"));
    EXPECT_EQ(test::ReadFile(dir / "read.srt"), "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
}

} // namespace
} // namespace tl
