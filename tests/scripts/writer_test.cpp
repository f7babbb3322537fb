/*
 * Checks the subtitle writer in three ways: how an event's fields become an SSA Dialogue line, how
 * SSA text becomes SRT text, and how whole scripts are saved as .srt or .ssa files. Hand-written
 * cases pin the exact forms. Plain reference versions, built field by field and replacement by
 * replacement, are then compared with the writer's one-pass Append functions, first over awkward
 * inputs and then over 20000 seeded random ones. The save tests cover the extension a file gets,
 * ends past 32 bits, and what a save does to an entry that already exists: a failed write keeps
 * the old file, a link is replaced rather than written through, and plain refusals stay.
 */
#include "scripts/Script.h"

#include "platform/Numbers.h"
#include "platform/Strings.h"

#include "support/TestFiles.h"
#include "support/Unprivileged.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace tl {
namespace {

TEST(Writer, MakeSsaDialogue)
{
    // An event's comma-separated fields, a start and an end in milliseconds, and the line
    // expected.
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
    // The fields part splits at its first nine commas, so the text keeps its own commas. An empty
    // line type becomes "Dialogue: Marked=0" and an empty style becomes "Default". A margin is
    // kept only when it is exactly four characters: 0 and 12345 become 0000 while 0050 stays. The
    // old start and end fields are replaced by the given times. In the text, CR is written \N and
    // LF is dropped, so CR LF counts as one break.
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
    // Only the eight bold and italic tags go, each matched exactly, so underline, font and brace
    // markup stay. After \N and \n become CR LF, lines left empty or all blanks are dropped. That
    // also removes breaks at either end and collapses doubled ones; blanks inside kept lines stay.
    for (const auto& c : cases)
        EXPECT_EQ(SsaTextToSrt(c.text), c.srt) << c.name;
}

// The writer's texts made the plain way, field by field and replacement by replacement: the
// writer's one-pass forms must give the same bytes for every text.
std::string SrtTextThePlainWay(std::string_view text)
{
    std::string t;
    // A backslash followed by n or N becomes CR LF; any other backslash, including a last one, is
    // copied as it is.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'N')) {
            t += "\r\n";
            ++i;
        } else {
            t += text[i];
        }
    }
    // Each tag is removed over the whole text before the next one is tried, so <<b>b>x loses only
    // the inner <b> and keeps the <b> that its removal forms.
    if (t.find('<') != std::string::npos)
        for (const char* tag : {"<b>", "<B>", "</B>", "</b>", "<i>", "<I>", "</I>", "</i>"})
            t = ReplaceAll(t, tag, {});
    // With no break the text is one line, returned even when it is all blanks; only a text with
    // breaks drops empty lines.
    if (t.find("\r\n") == std::string::npos)
        return t;
    std::string kept;
    // Splits at each CR LF, including raw CR LF from the input, keeps the pieces that are not all
    // blanks and joins them with single CR LF. Example: a\N  \Nb gives the pieces a, two blanks
    // and b, and the result a CR LF b.
    for (size_t from = 0;;) {
        const size_t to = t.find("\r\n", from);
        const std::string piece = t.substr(from, to == std::string::npos ? std::string::npos : to - from);
        if (!Trim(piece).empty())
            kept += (kept.empty() ? "" : "\r\n") + piece;
        if (to == std::string::npos)
            return kept;
        // Steps over the two bytes of the break.
        from = to + 2;
    }
}

// printf's "%.<digits>d"; integers print the same in every locale.
std::string ZeroPad(int64_t v, int digits)
{
    char text[32];
    // A precision on an integer conversion is a minimum digit count, so -1 with two digits prints
    // -01, the form the writer gives negative fields. 32 bytes hold any 64-bit value.
    std::snprintf(text, sizeof text, "%.*lld", digits, static_cast<long long>(v));
    return text;
}

std::string TimeThePlainWay(int64_t ms, bool srt)
{
    // Each SRT field is cut from the milliseconds with / and %, which truncate toward zero, and
    // hours are taken modulo 60.
    if (srt)
        return ZeroPad((ms / 3600000) % 60, 2) + ":" + ZeroPad((ms / 60000) % 60, 2) + ":"
               + ZeroPad((ms / 1000) % 60, 2) + "," + ZeroPad(ms % 1000, 3);
    // SSA first rounds to hundredths half away from zero, so 1005 gives 101 and -5 gives -1. The
    // hundredths are then cut into fields, with hours at least one digit.
    const int64_t cs = (ms < 0 ? -1 : 1) * ((std::llabs(ms) + 5) / 10);
    return ZeroPad((cs / 360000) % 60, 1) + ":" + ZeroPad((cs / 6000) % 60, 2) + ":"
           + ZeroPad((cs / 100) % 60, 2) + "." + ZeroPad(cs % 100, 2);
}

std::string DialogueThePlainWay(std::string_view fields, int64_t start, int64_t end)
{
    // Splits at no more than nine commas, so the tenth field, the text, keeps the rest with its
    // commas; the resize then pads short inputs with empty fields so f[3] to f[9] exist.
    std::vector<std::string> f;
    size_t from = 0;
    for (size_t comma; f.size() < 9 && (comma = fields.find(',', from)) != std::string_view::npos;
         from = comma + 1)
        f.emplace_back(fields.substr(from, comma - from));
    f.emplace_back(fields.substr(from));
    f.resize(10);
    // CR becomes \N and LF is dropped.
    std::string text;
    for (const char c : f[9])
        if (c == '\r')
            text += "\\N";
        else if (c != '\n')
            text += c;
    // Fields 1 and 2, the old times, are never used. An empty field 3 becomes Default, and field
    // 4, the name, is copied.
    std::string line = (f[0].empty() ? "Dialogue: Marked=0" : f[0]) + "," + TimeThePlainWay(start, false) + ","
                       + TimeThePlainWay(end, false) + "," + (f[3].empty() ? "Default" : f[3]) + "," + f[4];
    // Margins 5 to 7 pass only at exactly four characters, so 000 and 12345 alike become 0000.
    for (int m = 5; m <= 7; ++m)
        line += "," + (f[m].size() == 4 ? f[m] : "0000");
    return line + "," + f[8] + "," + text;
}

// Texts of a few bytes that matter to the writer, every mix of them and of plain bytes.
std::string RandomText(std::mt19937& random, std::string_view alphabet, size_t longest)
{
    // The length is uniform from 0 to longest. A byte repeated in the alphabet is drawn more
    // often, as the doubled backslash and the extra commas are.
    std::string t(random() % (longest + 1), ' ');
    for (char& c : t)
        c = alphabet[random() % alphabet.size()];
    return t;
}

TEST(Writer, SrtTextAgreesWithThePlainWay)
{
    // Hand-picked edges: a lone or trailing backslash, doubled backslashes before N, lone CR and
    // LF, breaks beside and inside tags, blank-only lines, control bytes and bytes above 127.
    const char* awkward[] = {
        "\\",          "a\\",           "\\n",          "a\\n",         "\\N\\N",        "\\\\N",
        "a\rb",        "a\r",           "\r\\N",        "a\r\\Nb",      "\\N\n",         "a\\N \t\\Nb",
        "<i>\\N</i>",  "<\\Ni>a",       "a\\N<b>",      "<<b>b>\\N",    "\r<b>\nx\\N",   "",
        " ",           "\\Na",          "x{\\i1}y\\N", "a\\N\\\\",     "a\\n\\n\\n\\nb", "\x01\\N\x7f",
        "long line, long line, long line\\Nand more of the line\\N", "\x80\xff\\N \\N",
    };
    for (const char* text : awkward)
        EXPECT_EQ(SsaTextToSrt(text), SrtTextThePlainWay(text)) << text;

    // The fixed seed gives the same 20000 texts on every run, so a failure repeats.
    std::mt19937 random(13);
    for (int i = 0; i < 20000; ++i) {
        const std::string text = RandomText(random, "\\\\nN<>/bBiI \r\nxy", 40);
        ASSERT_EQ(SsaTextToSrt(text), SrtTextThePlainWay(text)) << text;
        // Appended after other text as the writer does, never reading or writing before it.
        std::string out = "12\n";
        AppendSsaTextAsSrt(out, text);
        // The | splits the result after the prefix, so a failure shows whether the prefix was
        // touched or the appended text differs.
        ASSERT_EQ(out.substr(0, 3) + "|" + out.substr(3), "12\n|" + SrtTextThePlainWay(text)) << text;
    }
}

TEST(Writer, TimesAgreeWithThePlainWay)
{
    // Times at each edge. 994/995 and 3599994/3599995 decide whether SSA rounding carries into the
    // next second or hour. 215999999/216000000 are the 60-hour wrap, -5 and -6 the negative
    // rounding, and INT32_MAX*2 a value past 32 bits.
    const int64_t edges[] = {0, 1, 4, 5, 9, 994, 995, 999, 1000, 59999, 60000, 3599994, 3599995,
                             35999994, 35999995, 36000000, 215999999, 216000000, int64_t{INT32_MAX} * 2,
                             -1, -4, -5, -6, -1000, -3600000, -216000000};
    std::vector<int64_t> times(std::begin(edges), std::end(edges));
    std::mt19937_64 random(13);
    // Random times over [-2^32, 2^32), so both signs and values past 32 bits are common.
    for (int i = 0; i < 20000; ++i)
        times.push_back(static_cast<int64_t>(random() % (int64_t{1} << 33)) - (int64_t{1} << 32));
    for (const int64_t ms : times) {
        // Each result is appended after an x, which checks that the Append forms add to the string
        // rather than replace it.
        std::string srt = "x", ssa = "x";
        AppendSrtTime(srt, ms);
        AppendSsaTime(ssa, ms);
        ASSERT_EQ(srt.substr(0, 1) + "|" + srt.substr(1), "x|" + TimeThePlainWay(ms, true)) << ms;
        ASSERT_EQ(ssa.substr(0, 1) + "|" + ssa.substr(1), "x|" + TimeThePlainWay(ms, false)) << ms;
    }
}

TEST(Writer, SsaDialogueAgreesWithThePlainWay)
{
    // Inputs with fewer and with more than nine commas, margins of three, four and five
    // characters, and texts made only of CR or LF.
    const char* awkward[] = {"", ",", ",,,,,,,,,", ",,,,,,,,,,,,", "a,b,c,d,e,123,1234,12345,f,\r\n\r",
                             "Dialogue: 0,x,y,,Bob,000,0000,00000,,a,b\\N\n", ",,,,,,,,,\r", "no commas\r\n"};
    for (const char* fields : awkward)
        EXPECT_EQ(MakeSsaDialogue(fields, 1230, 4560), DialogueThePlainWay(fields, 1230, 4560)) << fields;

    std::mt19937 random(13);
    for (int i = 0; i < 20000; ++i) {
        // Fields made only of commas, 0, a, CR and LF, so splitting, margins and breaks are hit
        // often.
        const std::string fields = RandomText(random, ",,,,0a\r\n", 60);
        // Starts from -1000000 to 78999999 ms, and ends up to 50000000 later, cover both signs and
        // several hours.
        const int64_t start = static_cast<int64_t>(random() % 80000000) - 1000000;
        const int64_t end = start + random() % 50000000;
        std::string out = "x";
        AppendSsaDialogue(out, fields, start, end);
        ASSERT_EQ(out.substr(0, 1) + "|" + out.substr(1), "x|" + DialogueThePlainWay(fields, start, end)) << fields;
    }
}

TEST(Writer, SaveAsSrt)
{
    test::TempDir dir;
    // The script is named .txt; with no header, Save writes SRT under the same name with the
    // extension changed to .srt.
    auto script = TSrtScript::CreateNew(dir / "ep01.txt");
    script->Add(MakeScriptLine(1000, 1500, ",,,,,,,,,Hi\r\nthere"));
    // A duration of 0 gives an end equal to the start. The SSA text becomes SRT text, with its
    // tags removed and \N made CR LF.
    script->Add(MakeScriptLine(3723004, 0, "Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0,0,0,,<i>a</i>\\Nb, c"));
    // 216000000 ms is 60 hours, which wraps to 00:00:00,000; the empty text leaves an empty text
    // line.
    script->Add(MakeScriptLine(216000000, 1, ",,,,,,,,,"));
    script->Save();
    EXPECT_EQ(script->FFileName, dir / "ep01.srt");
    // Phrases are numbered from 1 and separated by a blank line; the last one has none.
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
    // A header makes Save write SSA. The name gets .ssa, and the file holds the header, a newline
    // and one Dialogue line per phrase.
    script->FHeader = "[Script Info]\r\n[Events]\r\nFormat: Marked, Start, End, Style, Name, MarginL, "
                      "MarginR, MarginV, Effect, Text";
    // A start of 1050 plus a duration of 450 ends at 1500, written 0:00:01.50.
    script->Add(MakeScriptLine(1050, 450, ",,,,,,,,,Hi\r\nthere"));
    // Fields already in Dialogue form keep their line type, margins of 0 become 0000 and the comma
    // in the text stays.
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
    // 2099979000 + 99999000 = 2199978000, past INT32_MAX. Its 611 hours wrap to 11, giving
    // 11:06:18,000, while the start's 583 hours print as 43.
    script->Add(MakeScriptLine(2099979000, 99999000, ",,,,,,,,,far"));
    // INT32_MAX twice is 4294967294 ms, 1193 hours, printed as 1193 % 60 = 53.
    script->Add(MakeScriptLine(INT32_MAX, INT32_MAX, ",,,,,,,,,widest"));
    script->Save();
    EXPECT_EQ(test::ReadFile(dir / "far.srt"),
              "1\n43:19:39,000 --> 11:06:18,000\nfar\n\n"
              "2\n56:31:23,647 --> 53:02:47,294\nwidest\n");

    // Giving the same script a header turns its next save into SSA, written to far.ssa.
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
    // A name without an extension gets .srt added.
    auto srt = TSrtScript::CreateNew(dir / "a");
    // A script with no phrases and no header writes an empty file.
    srt->Save();
    EXPECT_EQ(srt->FFileName, dir / "a.srt");
    EXPECT_EQ(test::ReadFile(dir / "a.srt"), "");

    // Only the last extension changes: b.x.srt becomes b.x.ssa.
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
    // A thousand phrases of about 70 bytes each go far past the 4096-byte limit set below.
    for (int i = 0; i < 1000; ++i)
        script->Add(MakeScriptLine(i * 1000, 500, ",,,,,,,,,a phrase long enough to pass the limit"));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process, so Save can report it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Nothing between setting the limit and restoring it returns early, so the limit and the
    // handler are always put back before the checks.
    const std::string message = test::MessageOf<EInOutError>([&] { script->Save(); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(message, "File too large");
    // The target keeps its old bytes and is the only entry in the folder. So the save wrote to
    // another entry and removed it when the write failed.
    EXPECT_EQ(test::ReadFile(target), "old");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    EXPECT_EQ(entries, 1u) << "the temporary file is left behind";
}

// An output folder may come from an archive with a link where an output goes
// (ep01_bd.srt -> ~/.bashrc). Saving replaces the entry itself by a new file, whatever the link
// points at, and leaves that untouched; a plain file is replaced keeping its mode.
TEST(Writer, SaveReplacesALinkInsteadOfWritingThroughIt)
{
    namespace fs = std::filesystem;
    // Everything the link may reach lives outside the output folder, so the checks at the end can
    // show it untouched.
    test::TempDir outside;
    const std::string bashrc = outside / ".bashrc";
    test::WriteFile(bashrc, "export PATH\n");
    ::chmod(bashrc.c_str(), 0600);
    fs::create_directory(outside / "folder");
    struct Case {
        const char* name;
        std::function<void(const std::string& entry)> make;
        mode_t mode; // of the saved file
    };
    // Each case makes the entry a different way. The expected mode is 0644 for a new file under
    // the umask below, and the old 0640 for a plain file.
    const Case cases[] = {
        {"link to a file outside", [&](const std::string& e) { fs::create_symlink(bashrc, e); }, 0644},
        {"relative link to a file outside",
         [&](const std::string& e) { fs::create_symlink(fs::relative(bashrc, fs::path(e).parent_path()), e); },
         0644},
        {"dangling link", [&](const std::string& e) { fs::create_symlink(outside / "nowhere", e); }, 0644},
        {"link to a folder", [&](const std::string& e) { fs::create_symlink(outside / "folder", e); }, 0644},
        {"plain file",
         [](const std::string& e) {
             test::WriteFile(e, "old output");
             ::chmod(e.c_str(), 0640);
         },
         0640},
    };
    // Umask 022 fixes the mode of a new file at 0666 & ~022 = 0644.
    const mode_t oldMask = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so each one starts with only the entry it makes.
        test::TempDir dir;
        const std::string entry = dir / "ep01_bd.srt";
        c.make(entry);
        auto script = TSrtScript::CreateNew(entry);
        script->Add(MakeScriptLine(0, 10, ",,,,,,,,,x"));
        script->Save();

        struct stat st {};
        // lstat looks at the entry itself, not at what a link points to, so a regular file here
        // shows that the link was replaced.
        ASSERT_EQ(::lstat(entry.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(test::ReadFile(entry), "1\n00:00:00,000 --> 00:00:00,010\nx\n");
        EXPECT_EQ(test::ListFolder(dir.Path()), std::vector<std::string>{"ep01_bd.srt"});
        // The link's target keeps its bytes and its 0600 mode, and nothing was added beside it or
        // into the linked folder.
        EXPECT_EQ(test::ReadFile(bashrc), "export PATH\n");
        ASSERT_EQ(::stat(bashrc.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(test::ListFolder(outside.Path()), (std::vector<std::string>{".bashrc", "folder"}));
        EXPECT_TRUE(fs::is_empty(outside / "folder"));
    }
    ::umask(oldMask);
}

// The refusals for a plain entry stay: a folder is not replaced by the file, nor is a file the
// user may not write, although its folder would let a rename replace it.
TEST(Writer, PlainEntriesKeepTheirRefusals)
{
    namespace fs = std::filesystem;
    test::TempDir dir;
    // A folder in the output's place makes Save fail with "Is a directory" and leaves the folder
    // empty.
    fs::create_directory(dir / "o.srt");
    auto overFolder = TSrtScript::CreateNew(dir / "o.srt");
    EXPECT_EQ(test::MessageOf<EInOutError>([&] { overFolder->Save(); }), "Is a directory");
    EXPECT_TRUE(fs::is_empty(dir / "o.srt"));

    // A folder anyone may write holds a read-only file. A rename there would be allowed, so the
    // refusal has to come from the file's own write bit.
    const std::string open = dir / "open";
    fs::create_directory(open);
    ::chmod(open.c_str(), 0777);
    const std::string locked = open + "/locked.srt";
    test::WriteFile(locked, "old");
    ::chmod(locked.c_str(), 0444);
    ASSERT_TRUE(test::HandToUnprivileged(locked));
    // The child's text is empty only when Save threw EInOutError with "Access denied"; any other
    // outcome comes back as a message to report.
    const auto failure = test::RunUnprivileged([&]() -> std::string {
        auto script = TSrtScript::CreateNew(locked);
        try {
            script->Save();
            return "replaced a file the user may not write";
        } catch (const EInOutError& e) {
            return e.Message() == "Access denied" ? "" : "message: " + e.Message();
        }
    });
    if (!failure)
        GTEST_SKIP() << "cannot drop root's rights here";
    EXPECT_EQ(*failure, "");
    // The locked file keeps its bytes and no temporary file remains beside it.
    EXPECT_EQ(test::ReadFile(locked), "old");
    EXPECT_EQ(test::ListFolder(open), std::vector<std::string>{"locked.srt"});
}

} // namespace
} // namespace tl
