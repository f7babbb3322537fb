/*
 * Checks how TSrtScript turns SRT and SSA/ASS bytes into lines. Each line is decoded with
 * LineStart, LineDuration and LineFields into a Phrase record, so whole scripts can be compared at
 * once. Malformed fixtures on disk must be refused with their exact exception class and message.
 * The in-memory cases cover SRT phrase shapes, line counting, the order of time checks, SSA header
 * capture and event filtering, hours of any width, and section layouts. SRT phrases carry nine
 * empty fields before their text, while SSA events keep their whole trimmed line as fields.
 */
#include "scripts/Script.h"

#include "support/TestFiles.h"
#include "TestSupport.h"

namespace tl {
namespace {

// The defaulted == compares all three members, and the operator<< below lets gtest print any
// record that differs.
struct Phrase {
    int32_t start;
    int32_t duration;
    std::string fields;
    bool operator==(const Phrase&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Phrase& p)
{
    return os << "{" << p.start << ", " << p.duration << ", \"" << p.fields << "\"}";
}

// The fields are copied into an owned string, so each record stays valid after the script is
// released.
std::vector<Phrase> PhrasesOf(const TSrtScript& script)
{
    std::vector<Phrase> out;
    for (const std::string& line : script.Items())
        out.push_back({LineStart(line), LineDuration(line), std::string(LineFields(line))});
    return out;
}

// The created script lives only until its phrases have been copied out.
std::vector<Phrase> ReadPhrases(const std::string& name, std::string_view bytes)
{
    return PhrasesOf(*TSrtScript::CreateFromBytes(name, bytes));
}

// Puts nine empty fields ahead of the text, so the text sits after the ninth comma. For example,
// Srt(1000, 1500, "Hi") gives {1000, 1500, ",,,,,,,,,Hi"}.
Phrase Srt(int32_t start, int32_t duration, const std::string& text)
{
    return {start, duration, ",,,,,,,,," + text};
}

// One tiny file per defect, with the exact class and message it is refused with.
TEST(Reader, MalformedFixtures)
{
    // Each fixture holds one defect; "%s" is replaced by the fixture's full path.
    const struct {
        const char* file;
        bool conversionError; // EConvertError, else Exception
        const char* message;  // "%s" stands for the path
    } cases[] = {
        {"srt_phrase_number_not_integer.srt", false, "%s\n\rСтрока 5: Ожидался номер фразы, найдено \"x2\""},
        {"srt_text_where_number_due.srt", false, "%s\n\rСтрока 5: Ожидался номер фразы, найдено \"The end\""},
        {"srt_ends_after_phrase_number.srt", false, "%s\n\rСтрока 6: Ожидались параметры тайминга, найден конец файла"},
        {"srt_blank_lines_after_last_number.srt", false, "%s\n\rСтрока 6: Неверный формат времени!"},
        {"srt_timing_leading_blank.srt", false, "%s\n\rСтрока 2: Неверный формат времени!"},
        {"srt_timing_one_digit_hour.srt", false, "%s\n\rСтрока 6: Неверный формат времени!"},
        {"srt_timing_arrow_without_blanks.srt", false, "%s\n\rСтрока 6: Неверный формат времени!"},
        {"srt_negative_start.srt", false, "%s\n\rСтрока 2: Неверный формат времени!"},
        {"srt_ends_after_timing.srt", false, "%s\n\rСтрока 6: Ожидалось тело фразы, найден конец файла"},
        {"srt_end_before_start.srt", false, "%s\n\rСтрока 6: Конец фразы раньше её начала!"},
        {"ssa_no_events_section.ass", false, "Файл %s\r\nНе найдена сигнатура [Events]"},
        {"ssa_events_is_last_line.ass", false, "Файл %s\r\nНе найдена сигнатура [Events]"},
        {"ssa_events_with_leading_blank.ass", false, "Файл %s\r\nНе найдена сигнатура [Events]"},
        {"ssa_event_without_times.ass", false,
         "Файл %s\r\nНеверный формат времени в строке 7 :\r\nNot an event line"},
        {"ssa_event_one_comma.ass", false,
         "Файл %s\r\nНеверный формат времени в строке 6 :\r\nDialogue: 0,0:00:01.00"},
        {"ssa_event_end_before_start.ass", false,
         "Файл %s\r\nНеверный формат времени в строке 7 :\r\n"
         "Dialogue: 0,0:00:03.00,0:00:02.99,Default,,0,0,0,,Hi"},
        {"ssa_event_negative_start.ass", false,
         "Файл %s\r\nНеверный формат времени в строке 6 :\r\n"
         "Dialogue: 0,0:-1:00.00,0:00:01.00,Default,,0,0,0,,Hi"},
        {"ssa_event_blank_time.ass", true, "\" \" is an invalid integer"},
    };
    // As in the corpus test, the flag picks which exception class's message is read.
    for (const auto& c : cases) {
        const std::string path = test::DataPath(c.file);
        const auto read = [&] { TSrtScript::Create(path); };
        const std::string message = c.conversionError ? test::MessageOf<EConvertError>(read)
                                                      : test::MessageOf<Exception>(read);
        EXPECT_EQ(message, test::WithName(c.message, path)) << c.file;
    }
}

// The duration is the end minus the start: 00:00:01,000 to 00:00:02,500 gives 1000 and 1500. Body
// lines are joined with CR LF whatever line ends the source uses.
TEST(SrtReader, Phrases)
{
    const struct {
        const char* name;
        std::string bytes;
        std::vector<Phrase> phrases;
    } cases[] = {
        {"empty file", "", {}},
        {"blank lines only", "\n  \n\t\n", {}},
        {"two text lines joined by CR LF",
         "1\n00:00:01,000 --> 00:00:02,500\nHi\nthere\n", {Srt(1000, 1500, "Hi\r\nthere")}},
        {"numbers need not run in order; last phrase without blank line",
         "5\n00:00:01,000 --> 00:00:02,000\na\n\n5\n00:00:03,000 --> 00:00:04,000\nb",
         {Srt(1000, 1000, "a"), Srt(3000, 1000, "b")}},
        {"two blank lines between phrases",
         "1\n00:00:01,000 --> 00:00:02,000\na\n\n\n2\n00:00:03,000 --> 00:00:04,000\nb\n",
         {Srt(1000, 1000, "a"), Srt(3000, 1000, "b")}},
        {"a body line of blanks ends the phrase",
         "1\n00:00:01,000 --> 00:00:02,000\na\n   \n2\n00:00:03,000 --> 00:00:04,000\nb\n",
         {Srt(1000, 1000, "a"), Srt(3000, 1000, "b")}},
        {"timing line then blank line: empty text",
         "1\n00:00:01,000 --> 00:00:02,000\n\n2\n00:00:03,000 --> 00:00:04,000\nb\n",
         {Srt(1000, 1000, ""), Srt(3000, 1000, "b")}},
        {"points for commas, text after column 29 ignored, blanks trimmed",
         " 1 \n00:00:01.000 --> 00:00:02.000 X1:000 X2:000\n  a b  \n",
         {Srt(1000, 1000, "a b")}},
        {"zero duration; CR LF and lone CR line ends",
         "1\r\n00:00:01,000 --> 00:00:01,000\r\na\rb\r", {Srt(1000, 0, "a\r\nb")}},
        {"byte-order mark is skipped", "\xEF\xBB\xBF" "1\n00:00:01,000 --> 00:00:02,000\nHi\n",
         {Srt(1000, 1000, "Hi")}},
        {"commas in the text stay", "1\n00:00:01,000 --> 00:00:02,000\na, b,c\n",
         {Srt(1000, 1000, "a, b,c")}},
        {"cp1251 bytes pass unchanged", "1\n00:00:01,000 --> 00:00:02,000\n\xCF\xF0\xE8\xE2\xE5\xF2\n",
         {Srt(1000, 1000, "\xCF\xF0\xE8\xE2\xE5\xF2")}},
    };
    // All cases use the name "a.srt", since the extension alone selects the SRT reader.
    for (const auto& c : cases)
        EXPECT_EQ(ReadPhrases("a.srt", c.bytes), c.phrases) << c.name;
}

// The UTF-8 byte-order mark is dropped before the phrase number is parsed, so the quoted text is
// just "x".
TEST(SrtReader, LineNumbersCountTheByteOrderMarkLine)
{
    // The mark does not shift the count: the bad number sits on line 1.
    EXPECT_EQ(test::MessageOf<Exception>(
                  [] { TSrtScript::CreateFromBytes("b.srt", "\xEF\xBB\xBFx\n"); }),
              "b.srt\n\rСтрока 1: Ожидался номер фразы, найдено \"x\"");
}

// A negative start is a malformed time whatever the end; only then is the order looked at.
TEST(SrtReader, NegativeStartBeforeOrder)
{
    // The first row has both a negative minute in the start and negative hours in the end, and is
    // refused as a bad time. The second has a valid start and a negative end, and is refused only
    // for its order. The third ends one millisecond before it starts.
    const struct {
        const char* timing;
        const char* message;
    } cases[] = {
        {"00:-1:00,000 --> -1:00:00,000", "c.srt\n\rСтрока 2: Неверный формат времени!"},
        {"00:00:01,000 --> -1:00:00,000", "c.srt\n\rСтрока 2: Конец фразы раньше её начала!"},
        {"00:00:01,000 --> 00:00:00,999", "c.srt\n\rСтрока 2: Конец фразы раньше её начала!"},
    };
    for (const auto& c : cases) {
        const std::string bytes = std::string("1\n") + c.timing + "\nHi\n";
        EXPECT_EQ(test::MessageOf<Exception>([&] { TSrtScript::CreateFromBytes("c.srt", bytes); }),
                  c.message)
            << c.timing;
    }
}

const char* const kHeader = "[Script Info]\nTitle: t\n\n[events]\nFormat: Layer, Start, End, Style, Name, "
                            "MarginL, MarginR, MarginV, Effect, Text\n";

// The header is kept with CR LF joins and no final line end, and runs through the Format line.
// Leading and trailing blanks are trimmed from events, Comment lines are kept as events, and blank
// lines and ";" lines are dropped. The start 0:00:01.50 gives 1500, and the duration is 3000 -
// 1500 = 1500.
TEST(SsaReader, HeaderAndEvents)
{
    auto s = TSrtScript::CreateFromBytes(
        "a.ass", std::string(kHeader)
                     + "Dialogue: 0,0:00:01.50,0:00:03.00,Default,,0000,0000,0000,,Hi, you  \n"
                       "\n"
                       "  Comment: 0,0:00:00.00,0:00:00.00,Default,,0,0,0,template,{x}\n"
                       "; a comment among the events\n"
                       "Dialogue: 0,0:00:02.00,0:00:02.00,Default,,0,0,0,,same\n");
    EXPECT_EQ(s->FHeader, "[Script Info]\r\nTitle: t\r\n\r\n[events]\r\nFormat: Layer, Start, End, "
                          "Style, Name, MarginL, MarginR, MarginV, Effect, Text");
    EXPECT_EQ(PhrasesOf(*s),
              (std::vector<Phrase>{
                  {1500, 1500, "Dialogue: 0,0:00:01.50,0:00:03.00,Default,,0000,0000,0000,,Hi, you"},
                  {0, 0, "Comment: 0,0:00:00.00,0:00:00.00,Default,,0,0,0,template,{x}"},
                  {2000, 0, "Dialogue: 0,0:00:02.00,0:00:02.00,Default,,0,0,0,,same"}}));
    // Only the text after the ninth comma is returned; the comma inside "Hi, you" stays.
    EXPECT_EQ(s->PhraseText(0), "Hi, you");
}

// Converters write two-digit hours, and the writer prints them from ten hours on.
TEST(SsaReader, HoursOfAnyWidth)
{
    // 9:59:59.00 is 9·3600000 + 59·60000 + 59000 = 35999000 and ends 2000 later at 36001000. 123
    // hours is 123·3600000 = 442800000.
    EXPECT_EQ(ReadPhrases("a.ass", std::string(kHeader)
                                       + "Dialogue: 0,00:00:01.50,00:00:03.00,Default,,0,0,0,,two digits\n"
                                         "Dialogue: 0,9:59:59.00,10:00:01.00,Default,,0,0,0,,across ten\n"
                                         "Dialogue: 0,123:00:00.00,123:00:00.50,Default,,0,0,0,,far\n"),
              (std::vector<Phrase>{
                  {1500, 1500, "Dialogue: 0,00:00:01.50,00:00:03.00,Default,,0,0,0,,two digits"},
                  {35999000, 2000, "Dialogue: 0,9:59:59.00,10:00:01.00,Default,,0,0,0,,across ten"},
                  {442800000, 500, "Dialogue: 0,123:00:00.00,123:00:00.50,Default,,0,0,0,,far"}}));

    // A negative time stays refused in the wide form, and so does one past 32 bits.
    const std::string negative = "Dialogue: 0,00:-1:00.00,00:00:01.00,Default,,0,0,0,,x";
    EXPECT_EQ(test::MessageOf<Exception>(
                  [&] { TSrtScript::CreateFromBytes("a.ass", kHeader + negative + "\n"); }),
              "Файл a.ass\r\nНеверный формат времени в строке 6 :\r\n" + negative);
    // 596 hours is 2145600000, which fits in 32 bits (2147483647 at most). 600 hours is
    // 2160000000, which does not, so the end time is refused as a conversion error quoting its
    // whole text.
    EXPECT_EQ(test::MessageOf<EConvertError>([] {
                  TSrtScript::CreateFromBytes(
                      "a.ass", std::string(kHeader) + "Dialogue: 0,596:00:00.00,600:00:00.00,,,,,,,x\n");
              }),
              "\"600:00:00.00\" is an invalid integer");
}

// Whatever line follows [Events] is taken as the Format line and closes the header; the section
// name is matched in any case. A later section line, even with blanks around it, ends the events,
// so the lines after it are not read. Empty bytes give no phrases and an empty header.
TEST(SsaReader, Shapes)
{
    const struct {
        const char* name;
        std::string bytes;
        size_t phrases;
        const char* header;
    } cases[] = {
        {"empty file", "", 0, ""},
        {"file ends with the Format line", "[Events]\nFormat: x", 0, "[Events]\r\nFormat: x"},
        {"the line after [Events] is the Format line, whatever it is",
         "[EVENTS]\r\nDialogue: 0,0:00:01.00,0:00:02.00,,,,,,,x\r\n", 0,
         "[EVENTS]\r\nDialogue: 0,0:00:01.00,0:00:02.00,,,,,,,x"},
        {"a later section ends the events",
         "[Events]\nFormat: x\nDialogue: 0,0:00:01.00,0:00:02.00,,,,,,,x\n [Aegisub Extradata] \n"
         "Data: 0,a-mo,e{...}\nnot an event\n",
         1, "[Events]\r\nFormat: x"},
        {"SSA marked events", "[Events]\nFormat: Marked, Start\nDialogue: Marked=0,0:00:01.00,0:00:02.00\n",
         1, "[Events]\r\nFormat: Marked, Start"},
    };
    for (const auto& c : cases) {
        auto s = TSrtScript::CreateFromBytes("a.ssa", c.bytes);
        EXPECT_EQ(static_cast<size_t>(s->Count()), c.phrases) << c.name;
        EXPECT_EQ(s->FHeader, c.header) << c.name;
    }
}

} // namespace
} // namespace tl
