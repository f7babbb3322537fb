#include "scripts/Script.h"

#include "support/TestFiles.h"

#include <csignal>
#include <cstdint>
#include <filesystem>

#include <sys/resource.h>

namespace tl {
namespace {

TEST(Writer, MakeSsaDialogue)
{
    const struct {
        const char* name;
        const char* fields;
        int32_t start, end;
        const char* line;
    } cases[] = {
        {"phrase from SRT", ",,,,,,,,,Hi\r\nthere", 1000, 2500,
         "Dialogue: Marked=0,0:00:01.00,0:00:02.50,Default,,0000,0000,0000,,Hi\\Nthere"},
        {"ASS event keeps layer, style, name, effect; short margins become 0000",
         "Dialogue: 1,0:00:09.00,0:00:09.50,Sign,Bob,0,12345,0050,fx;1,{\\an8}a, b", 1050, 1500,
         "Dialogue: 1,0:00:01.05,0:00:01.50,Sign,Bob,0000,0000,0050,fx;1,{\\an8}a, b"},
        {"comment line type stays", "Comment: 0,x,y,Default,,0,0,0,karaoke,{\\k10}", 0, 0,
         "Comment: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,karaoke,{\\k10}"},
        {"fields never reached stay empty", "Dialogue: 0,0:00:01.00,0:00:02.00", 1000, 2000,
         "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,"},
        {"empty fields part", "", 0, 10, "Dialogue: Marked=0,0:00:00.00,0:00:00.01,Default,,0000,0000,0000,,"},
        {"lone LF dropped, lone CR a break", ",,,,,,,,,a\nb\rc", 0, 0,
         "Dialogue: Marked=0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,,ab\\Nc"},
        {"breaks at both ends of the text", ",,,,,,,,,\r\nx\n\r", 0, 0,
         "Dialogue: Marked=0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,,\\Nx\\N"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeSsaDialogue(c.fields, c.start, c.end), c.line) << c.name;
}

TEST(Writer, SsaTextToSrt)
{
    const struct {
        const char* name;
        const char* text;
        const char* srt;
    } cases[] = {
        {"\\N and \\n are breaks", "one\\Ntwo\\nthree", "one\r\ntwo\r\nthree"},
        {"bold and italic tags go", "<i>a</i> <B>b</B> <b>c</b> <I>d</I>", "a b c d"},
        {"other markup stays", "<u>a</u> <font color=red>b</font> {\\i1}c{\\i0} \\h", "<u>a</u> <font color=red>b</font> {\\i1}c{\\i0} \\h"},
        {"each tag removed once, left to right", "<<b>b>x", "<b>x"},
        {"doubled breaks collapse", "a\\N\\N\\Nb", "a\r\nb"},
        {"break at start and end dropped", "\\Na\\n", "a"},
        {"only breaks", "\\N\\N", ""},
        {"a line left empty by tag removal", "a\\N<i></i>\\Nb", "a\r\nb"},
        {"a line of blanks would end the phrase too", "a\\N  \\Nb", "a\r\nb"},
        {"blanks inside lines stay", " a \\N b ", " a \r\n b "},
        {"SRT text with CR LF", "a\r\n\r\nb", "a\r\nb"},
        {"plain", "plain, text", "plain, text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SsaTextToSrt(c.text), c.srt) << c.name;
}

TEST(Writer, SaveAsSrt)
{
    test::TempDir dir;
    auto script = TSrtScript::CreateNew(dir / "ep01.txt");
    script->Add(MakeScriptLine(1000, 1500, ",,,,,,,,,Hi\r\nthere"));
    script->Add(MakeScriptLine(3723004, 0, "Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0,0,0,,<i>a</i>\\Nb, c"));
    script->Add(MakeScriptLine(216000000, 1, ",,,,,,,,,"));
    script->Save();
    EXPECT_EQ(script->FFileName, dir / "ep01.srt");
    EXPECT_EQ(test::ReadFile(dir / "ep01.srt"),
              "1\n00:00:01,000 --> 00:00:02,500\nHi\r\nthere\n\n"
              "2\n01:02:03,004 --> 01:02:03,004\na\r\nb, c\n\n"
              "3\n00:00:00,000 --> 00:00:00,001\n\n");

    auto one = TSrtScript::CreateNew(dir / "one.srt");
    one->Add(MakeScriptLine(0, 10, ",,,,,,,,,x"));
    one->Save();
    EXPECT_EQ(test::ReadFile(dir / "one.srt"), "1\n00:00:00,000 --> 00:00:00,010\nx\n");
}

TEST(Writer, SaveAsSsa)
{
    test::TempDir dir;
    auto script = TSrtScript::CreateNew(dir / "ep01.srt");
    script->FHeader = "[Script Info]\r\n[Events]\r\nFormat: Marked, Start, End, Style, Name, MarginL, "
                      "MarginR, MarginV, Effect, Text";
    script->Add(MakeScriptLine(1050, 450, ",,,,,,,,,Hi\r\nthere"));
    script->Add(MakeScriptLine(0, 0, "Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0,0,0,,a,b"));
    script->Save();
    EXPECT_EQ(script->FFileName, dir / "ep01.ssa");
    EXPECT_EQ(test::ReadFile(dir / "ep01.ssa"),
              script->FHeader + "\n"
                  "Dialogue: Marked=0,0:00:01.05,0:00:01.50,Default,,0000,0000,0000,,Hi\\Nthere\n"
                  "Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,,a,b\n");
}

// Start and duration each fit 32 bits; the end they make is added wide, never wrapped.
TEST(Writer, EndsPastThirtyTwoBits)
{
    test::TempDir dir;
    auto script = TSrtScript::CreateNew(dir / "far.srt");
    script->Add(MakeScriptLine(2099979000, 99999000, ",,,,,,,,,far"));
    script->Add(MakeScriptLine(INT32_MAX, INT32_MAX, ",,,,,,,,,widest"));
    script->Save();
    EXPECT_EQ(test::ReadFile(dir / "far.srt"),
              "1\n43:19:39,000 --> 11:06:18,000\nfar\n\n"
              "2\n56:31:23,647 --> 53:02:47,294\nwidest\n");

    script->FHeader = "[Events]\r\nFormat: Marked, Start, End, Text";
    script->Save();
    EXPECT_EQ(test::ReadFile(dir / "far.ssa"),
              script->FHeader + "\n"
                  "Dialogue: Marked=0,43:19:39.00,11:06:18.00,Default,,0000,0000,0000,,far\n"
                  "Dialogue: Marked=0,56:31:23.65,53:02:47.29,Default,,0000,0000,0000,,widest\n");
}

TEST(Writer, EmptyScripts)
{
    test::TempDir dir;
    auto srt = TSrtScript::CreateNew(dir / "a");
    srt->Save();
    EXPECT_EQ(srt->FFileName, dir / "a.srt");
    EXPECT_EQ(test::ReadFile(dir / "a.srt"), "");

    auto ssa = TSrtScript::CreateNew(dir / "b.x.srt");
    const std::string header = "[Events]\r\nFormat: Marked, Start, End, Text";
    ssa->FHeader = header;
    ssa->Save();
    EXPECT_EQ(ssa->FFileName, dir / "b.x.ssa");
    EXPECT_EQ(test::ReadFile(dir / "b.x.ssa"), header + "\n");
    ssa->Save(); // a second save rewrites under the kept name
    EXPECT_EQ(test::ReadFile(dir / "b.x.ssa"), header + "\n");
}

TEST(Writer, SaveIntoAMissingFolderFails)
{
    test::TempDir dir;
    auto missing = TSrtScript::CreateNew(dir / "no/such/folder/a.srt");
    EXPECT_EQ(test::MessageOf<EInOutError>([&] { missing->Save(); }), "File not found");
}

// A write that fails half way (here: over the file-size limit, which binds root too).
TEST(Writer, FailedSaveLeavesTheOldFileWhole)
{
    test::TempDir dir;
    const std::string target = dir / "keep.srt";
    test::WriteFile(target, "old");
    auto script = TSrtScript::CreateNew(target);
    for (int i = 0; i < 1000; ++i)
        script->Add(MakeScriptLine(i * 1000, 500, ",,,,,,,,,a phrase long enough to pass the limit"));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string message = test::MessageOf<EInOutError>([&] { script->Save(); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(message, "File too large");
    EXPECT_EQ(test::ReadFile(target), "old");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    EXPECT_EQ(entries, 1u) << "the temporary file is left behind";
}

} // namespace
} // namespace tl
