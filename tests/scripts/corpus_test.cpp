// Every file of the shared corpus of real subtitle files: read, or refused with its exact
// message; those that read are written back and read again.
#include "scripts/Script.h"

#include "platform/Strings.h"

#include "support/TestFiles.h"
#include "TestSupport.h"

#include <array>
#include <filesystem>
#include <set>

namespace tl {
namespace {

namespace fs = std::filesystem;

// One row per corpus file, keyed by its path relative to the corpus folder with forward slashes.
// The first test requires a row for every regular file except SOURCES.md.
struct Outcome {
    const char* file;
    int phrases;         // when it reads; -1 when refused
    bool conversionError; // refused with EConvertError rather than Exception
    const char* message; // "%s" stands for the path
};

// A real phrase count is never negative, so this value cannot be mistaken for one.
constexpr int kRefused = -1;

// The message is read only for refused rows, so rows that read carry nullptr. The order of rows
// does not matter to either test.
const Outcome kCorpus[] = {
    {"srt/pysrt_bom-utf-8.srt", 7, false, nullptr},
    {"srt/pysrt_capability_tester.srt", 37, false, nullptr},
    {"srt/juvoplayer_media_player_subs_windows-1251.srt", 9, false, nullptr},
    {"srt/ums_russian-cp1251.srt", 45, false, nullptr},
    {"srt/ums_russian-utf8-with-bom.srt", 45, false, nullptr},
    {"srt/astisub_example-in-styled.srt", 10, false, nullptr},
    {"srt/astisub_example-in-html-entities.srt", 3, false, nullptr},
    {"srt/dawfilekit_SRT-BOM-CRLF-ExtendedChars.srt", 5, false, nullptr},
    {"srt/exoplayer_subrip_typical_extra_blank_line.srt", 3, false, nullptr},
    {"srt/exoplayer_subrip_typical_missing_sequence.srt", kRefused, false,
     "%s\n\rСтрока 5: Ожидался номер фразы, найдено \"00:00:02,345 --> 00:00:03,456\""},
    {"ass/aegisub_ass-format-tests.ass", 41, false, nullptr},
    {"ass/aegisub_kara-templater-retime.ass", 11, false, nullptr},
    {"ass/pyonfx_beginner_in.ass", 35, false, nullptr},
    {"ass/pyonfx_ass_core.ass", 17, false, nullptr},
    {"ass/python-ass_test.ass", 5, false, nullptr},
    {"ass/pysubs2_subtitle_with_attached_images_aegisub.ass", 1, false, nullptr},
    {"ass/libass-tests_efont.ass", 1, false, nullptr},
    {"ass/libass-tests_kt.ass", 30, false, nullptr},
    {"ass/libass-tests_effect-delay.ass", 12, false, nullptr},
    {"ass/libass-tests_shiftjis.ass", 1, false, nullptr},
    {"ass/libass-tests_zero-area.ass", 4, false, nullptr},
    // Its hours read now, but its events have no first field before Start ("Format: Start, End,
    // Style, Text"): the end stands where the start is read, the style where the end is.
    {"ass/mantas-subtitles_ass_different_format3.ass", kRefused, true, "\"S\" is an invalid integer"},
    {"ssa/jellyfin_example.ssa", 1, false, nullptr},
    {"ssa/subtitleedit_seconv_test.ssa", 3, false, nullptr},
    {"ssa/libass-tests_ssa-alpha.ass", 5, false, nullptr},
    // "-0:00:06.84": the one-column hours field is "-".
    {"ssa/gaupol_ssa.ssa", kRefused, true, "\"-\" is an invalid integer"},
    {"ssa/astisub_example-in.ssa", kRefused, false,
     "Файл %s\r\nНеверный формат времени в строке 29 :\r\nNot understood line"},
    {"bad/pysrt_no-indexes.srt", kRefused, false,
     "%s\n\rСтрока 1: Ожидался номер фразы, найдено \"00:00:06,500 --> 00:00:09,000\""},
    {"bad/astisub_example-in-carriage-return.srt", 3, false, nullptr},
    {"bad/astisub_example-in.srt", kRefused, false, "%s\n\rСтрока 2: Неверный формат времени!"},
    {"bad/exoplayer_subrip_typical_missing_timecode.srt", kRefused, false,
     "%s\n\rСтрока 6: Неверный формат времени!"},
    // "-0:00:04,567 --> -0:00:03,456" reads as 4567 to 3456.
    {"bad/exoplayer_subrip_typical_negative_timestamps.srt", kRefused, false,
     "%s\n\rСтрока 2: Конец фразы раньше её начала!"},
    {"bad/exoplayer_subrip_typical_with_tags.srt", kRefused, false, "%s\n\rСтрока 19: Неверный формат времени!"},
    {"bad/exoplayer_subrip_typical_unexpected_end.srt", kRefused, false,
     "%s\n\rСтрока 11: Ожидались параметры тайминга, найден конец файла"},
    {"bad/jellyfin_example2.srt", kRefused, false,
     "%s\n\rСтрока 5: Ожидался номер фразы, найдено \"de que ustedes están aquí,\""},
    {"bad/exoplayer_ssa_invalid_timecodes.ass", kRefused, true, "\"I\" is an invalid integer"},
    {"bad/exoplayer_ssa_overlapping_timecodes.ass", kRefused, true, "\"F\" is an invalid integer"},
    {"bad/exoplayer_ssa_typical_utf16le.ass", kRefused, false, "Файл %s\r\nНе найдена сигнатура [Events]"},
    // Two-digit hours, CR line ends, three fraction digits of which two are read.
    {"bad/astisub_example-in-carriage-return.ssa", 3, false, nullptr},
    {"bad/subsrt_sample.ssa", kRefused, false, "Файл %s\r\nНе найдена сигнатура [Events]"},
    {"bad/gaupol_ass.ass", kRefused, true, "\"-\" is an invalid integer"},
};

using test::CorpusDir;

// GTEST_SKIP returns from the function it appears in, so this has to be a macro: in a helper
// function it would end only the helper. The do/while(false) wrapper makes the macro a single
// statement.
#define SKIP_WITHOUT_CORPUS()                                                                     \
    do {                                                                                          \
        if (!test::CorpusHas())                                                                   \
            GTEST_SKIP() << test::CorpusAbsent();                                                 \
    } while (false)
// The ten event fields: the ninth comma starts the text, later commas belong to it.
std::array<std::string, 10> FieldsOf(std::string_view fields)
{
    // i counts the commas seen, up to nine. Each comma before the ninth moves to the next slot and
    // is dropped, while later commas stay in f[9]. For "Dialogue: 0,0:00:01.00,…,,Hi, you", f[0]
    // is "Dialogue: 0", f[1] is the start and f[9] is "Hi, you". With fewer than nine commas the
    // remaining slots stay empty.
    std::array<std::string, 10> f;
    int i = 0;
    for (const char c : fields) {
        if (c == ',' && i < 9)
            ++i;
        else
            f[i] += c;
    }
    return f;
}

// What the SRT reader keeps of a text written by SsaTextToSrt: each line trimmed.
std::string AsReadBack(std::string_view srtText)
{
    // Splits on CR LF, passes each piece through Trim and joins the pieces again with CR LF. For
    // example, "a \r\n b" becomes "a\r\nb".
    std::string out;
    size_t from = 0;
    for (;;) {
        const size_t to = srtText.find("\r\n", from);
        // When no separator is left, npos as the length makes substr take the rest of the text.
        out += Trim(srtText.substr(from, to == std::string_view::npos ? to : to - from));
        if (to == std::string_view::npos)
            return out;
        out += "\r\n";
        // Skips the two bytes of the separator.
        from = to + 2;
    }
}

// Runs two passes. The first checks that every file on disk has a row. The second checks each
// row's outcome against the file.
TEST(Corpus, EveryFileHasItsOutcome)
{
    SKIP_WITHOUT_CORPUS();
    std::set<std::string> listed;
    for (const Outcome& o : kCorpus)
        listed.insert(o.file);
    for (const auto& entry : fs::recursive_directory_iterator(CorpusDir())) {
        // generic_string gives forward slashes on every platform, so the result matches keys such
        // as "srt/x.srt".
        const std::string rel = fs::relative(entry.path(), CorpusDir()).generic_string();
        if (entry.is_regular_file() && rel != "SOURCES.md") {
            EXPECT_TRUE(listed.count(rel)) << rel << " has no expected outcome in the table";
        }
    }
    for (const Outcome& o : kCorpus) {
        const std::string path = CorpusDir() + "/" + o.file;
        if (o.phrases == kRefused) {
            // The script is discarded; only the thrown exception's message is compared.
            const auto read = [&] { TSrtScript::Create(path); };
            const std::string message = o.conversionError ? test::MessageOf<EConvertError>(read)
                                                          : test::MessageOf<Exception>(read);
            // Messages carry the path exactly as it was passed to Create, so the full path
            // replaces "%s".
            EXPECT_EQ(message, test::WithName(o.message, path)) << o.file;
        } else {
            // Catching here records a failure with the reader's message and moves on to the next
            // file, instead of ending the whole test at the first file that does not read.
            try {
                EXPECT_EQ(TSrtScript::Create(path)->Count(), o.phrases) << o.file;
            } catch (const Exception& e) {
                ADD_FAILURE() << o.file << ": " << e.Message();
            }
        }
    }
}

// Each readable file is copied into a new script in a temporary folder, saved, read again and
// compared with the source phrase by phrase.
TEST(Corpus, WrittenBackAndReadAgain)
{
    SKIP_WITHOUT_CORPUS();
    test::TempDir dir;
    for (const Outcome& o : kCorpus) {
        if (o.phrases == kRefused)
            continue;
        SCOPED_TRACE(o.file);
        auto source = TSrtScript::Create(CorpusDir() + "/" + o.file);
        // Only the file name is kept, so files from every corpus subfolder are saved side by side
        // in one folder.
        auto copy = TSrtScript::CreateNew(dir / fs::path(o.file).filename().string());
        // The header is copied before saving, so a source read as SSA/ASS is written in the SSA
        // form.
        copy->FHeader = source->FHeader;
        for (const std::string& line : source->Items())
            copy->Add(line);
        copy->Save();
        // Save picks the extension from the header: .srt when the header is empty, .ssa otherwise.
        // The saved name can therefore differ from the one given to CreateNew, which is why the
        // file is read again from FFileName.
        EXPECT_EQ(fs::path(copy->FFileName).extension(), source->FHeader.empty() ? ".srt" : ".ssa");
        auto again = TSrtScript::Create(copy->FFileName);
        EXPECT_EQ(again->FHeader, source->FHeader);
        // ASSERT rather than EXPECT, because the index loop below would run past the end of the
        // shorter list.
        ASSERT_EQ(again->Count(), source->Count());
        for (int i = 0; i < source->Count(); ++i) {
            const std::string& was = source->Get(i);
            const std::string& now = again->Get(i);
            EXPECT_EQ(LineStart(now), LineStart(was)) << "phrase " << i;
            EXPECT_EQ(LineDuration(now), LineDuration(was)) << "phrase " << i;
            // An SRT source is written as SRT, so the text goes through SsaTextToSrt and comes
            // back with each line trimmed, behind nine empty fields.
            if (source->FHeader.empty()) {
                EXPECT_EQ(LineFields(now), ",,,,,,,,," + AsReadBack(SsaTextToSrt(source->PhraseText(i))))
                    << "phrase " << i;
                continue;
            }
            // For SSA, start and duration are checked above. The end field is not compared because
            // it is rewritten from the times.
            const auto before = FieldsOf(LineFields(was));
            const auto after = FieldsOf(LineFields(now));
            // The start field is rewritten from the start in milliseconds, so a two-digit-hour
            // start comes back in the writer's form.
            EXPECT_EQ(after[1], MsToSsaTime(LineStart(was))) << "phrase " << i;
            // Empty kind and style fields are filled on writing with "Dialogue: Marked=0" and
            // "Default".
            EXPECT_EQ(after[0], before[0].empty() ? "Dialogue: Marked=0" : before[0]) << "phrase " << i;
            EXPECT_EQ(after[3], before[3].empty() ? "Default" : before[3]) << "phrase " << i;
            for (const int f : {4, 8, 9})
                EXPECT_EQ(after[f], before[f]) << "phrase " << i << " field " << f;
            // Margins are kept only when they are four characters long. Any other value comes back
            // as "0000", so "0" becomes "0000" while "0010" stays.
            for (const int f : {5, 6, 7})
                EXPECT_EQ(after[f], before[f].size() == 4 ? before[f] : "0000") << "phrase " << i << " field " << f;
        }
    }
}

} // namespace
} // namespace tl
