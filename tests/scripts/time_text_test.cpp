/*
 * Checks the conversions between millisecond counts and subtitle time texts: SRT "hh:mm:ss,mmm"
 * both ways, SSA "h:mm:ss.cc" both ways, and the start and end fields of SSA event lines. Each
 * test walks a table of named cases, so a failure names its case. The readers are also checked for
 * the fields they refuse and the exact EConvertError message. The last test repeats the
 * conversions under a locale whose decimal mark is a comma.
 */
#include "scripts/TimeText.h"

#include "platform/StringList.h"
#include "scripts/ScriptLine.h"
#include "scripts/Writer.h"

#include "support/TestFiles.h"

#include <clocale>
#include <cstdint>

namespace tl {
namespace {

// One named case: a millisecond count and the text it is written as or read from.
struct MsText {
    const char* name;
    int32_t ms;
    const char* text;
};

TEST(TimeText, MsToSrtTime)
{
    // Each field is cut from the count and printed two or three digits wide. Example: 3723004 ms
    // is 1 hour, (3723004/60000)%60 = 2 minutes, (3723004/1000)%60 = 3 seconds and 4 ms. INT32_MAX
    // is 596 hours, printed as 596 % 60 = 56. A negative count makes each nonzero field negative,
    // so -1500 prints seconds -01 and milliseconds -500.
    const MsText cases[] = {
        {"zero", 0, "00:00:00,000"},
        {"all fields", 3723004, "01:02:03,004"},
        {"hours wrap at 60", 216000000, "00:00:00,000"},
        {"59 hours", 215999999, "59:59:59,999"},
        {"negative fields", -1500, "00:00:-01,-500"},
        {"largest", 2147483647, "56:31:23,647"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MsToSrtTime(c.ms), c.text) << c.name;
}

TEST(TimeText, SrtTimeToMs)
{
    // Fields are read at fixed columns: hours 0-1, minutes 3-4, seconds 6-7, milliseconds from 9
    // for up to three characters. So separators and anything after the twelfth character are
    // ignored, and no field is range-checked (75 minutes add 4500000). A two-character millisecond
    // field counts as it reads, 04 being 4 ms. Each field is read as an integer, so a sign, a
    // leading blank or a $ radix mark is taken: $F:$F:$F,$FF is 15 h, 15 min, 15 s and 255 ms,
    // 54915255 in all.
    const MsText cases[] = {
        {"all fields", 3723004, "01:02:03,004"},
        {"points for separators", 3723004, "01.02.03.004"},
        {"any separators", 3723004, "01x02y03z004"},
        {"no range check", 4500000, "00:75:00,000"},
        {"text after column 12", 1000, "00:00:01,000 --> 00:00:02,000"},
        {"negative hours", -3600000 + 2000, "-1:00:02,000"},
        {"leading blank in a field", 1000, "00:00: 1,000"},
        {"two-digit milliseconds", 1004, "00:00:01,04"},
        // The widest values the columns can hold still fit in 32 bits.
        {"widest decimal fields", 362439999, "99:99:99,999"},
        {"radix marks", 54915255, "$F:$F:$F,$FF"},
        {"most negative fields", -32949099, "-9:-9:-9,-99"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SrtTimeToMs(c.text), c.ms) << c.name;
}

TEST(TimeText, SrtTimeToMsRefusesFieldsThatAreNoIntegers)
{
    // A text the SRT reader refuses, with the exact message it throws.
    const struct {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"one-digit hour", "1:02:03,004", "\"1:\" is an invalid integer"},
        {"short text", "00:00:01", "\"\" is an invalid integer"},
        {"empty", "", "\"\" is an invalid integer"},
        {"blank milliseconds", "00:00:01, --", "\" --\" is an invalid integer"},
    };
    // Both entry points must agree: SrtTimeToMs throws EConvertError quoting the offending field,
    // and TrySrtTimeToMs returns false. A one-digit hour fails because the two-column hours field
    // is "1:", and a text cut short leaves the millisecond field empty.
    for (const auto& c : cases) {
        // Only the out parameter of the try form; its value after a refusal is not checked.
        int32_t ms = 0;
        EXPECT_EQ(test::MessageOf<EConvertError>([&] { SrtTimeToMs(c.text); }), c.message) << c.name;
        EXPECT_FALSE(TrySrtTimeToMs(c.text, ms)) << c.name;
    }
}

TEST(TimeText, MsToSsaTimeRoundsToHundredths)
{
    // Milliseconds are rounded half away from zero to hundredths before the fields are cut. 1005
    // ms gives (1005+5)/10 = 101 hundredths, 1.01 s, and 59995 ms gives 6000 hundredths, a whole
    // minute. Hours print unpadded and wrap at 60, so INT32_MAX, 214748365 hundredths, prints 56
    // hours and .65. Negative counts give negative fields, as in SRT.
    const MsText cases[] = {
        {"zero", 0, "0:00:00.00"},
        {"half second", 1500, "0:00:01.50"},
        {"half a hundredth goes up", 1005, "0:00:01.01"},
        {"below half goes down", 1004, "0:00:01.00"},
        {"five hundredths", 1050, "0:00:01.05"},
        {"rounding carries into the minute", 59995, "0:01:00.00"},
        {"ten hours", 36000000, "10:00:00.00"},
        {"hours wrap at 60", 216000000, "0:00:00.00"},
        {"negative fields", -1500, "0:00:-01.-50"},
        {"largest", 2147483647, "56:31:23.65"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MsToSsaTime(c.ms), c.text) << c.name;
}

TEST(TimeText, SsaTimeToMsReadsHundredths)
{
    // A text with one-digit hours is read at fixed columns with its separators not looked at, as
    // 1.02-03:04 shows. Otherwise the hours run to the first colon, so two, three or four digits,
    // with leading zeros, work. Minutes, seconds and hundredths take two characters each. A third
    // fraction digit is ignored, and a single one counts as hundredths, .5 being 50 ms. Example:
    // 596:31:23.64 is 596×3600000 + 31×60000 + 23000 + 640 = 2147483640.
    const MsText cases[] = {
        {"half second", 1500, "0:00:01.50"},
        {"one hundredth", 10, "0:00:00.01"},
        {"all fields", 3723040, "1:02:03.04"},
        {"only two fraction digits", 1500, "0:00:01.500"},
        {"no range check", 4500000, "0:75:00.00"},
        {"widest decimal fields", 38439990, "9:99:99.99"},
        {"separators not looked at", 3723040, "1.02-03:04"},
        {"one fraction digit is hundredths", 1050, "0:00:01.5"},
        {"radix marks", 33315150, "9:$F:$F.$F"},
        {"negative minutes", -60000, "0:-1:00.00"},
        // Hours are every digit before the first colon.
        {"two-digit hours", 1500, "00:00:01.50"},
        {"ten hours", 36000000, "10:00:00.00"},
        {"three-digit hours", 442800000, "123:00:00.00"},
        {"leading zeros", 36000000, "0010:00:00.00"},
        {"wide hours, three fraction digits", 1500, "00:00:01.509"},
        {"wide hours, no range check", 4500000, "00:75:00.00"},
        {"largest time", 2147483640, "596:31:23.64"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SsaTimeToMs(c.text), c.ms) << c.name;

    // Unlike the SRT reader, this one refuses a sign or a blank before the hours. A total past
    // INT32_MAX is refused with the whole text in the message: 596:31:23.65 comes to 2147483650.
    const struct {
        const char* name;
        const char* text;
        const char* message;
    } refused[] = {
        {"negative hours", "-1:00:00.00", "\"-\" is an invalid integer"},
        {"blank before the hours", " 10:00:00.00", "\" \" is an invalid integer"},
        {"hours not ended by a colon", "10.00:00.00", "\".0\" is an invalid integer"},
        {"minutes that are no number", "10:0x:00.00", "\"0x\" is an invalid integer"},
        {"hundredths that are no number", "0:00:01.5x", "\"5x\" is an invalid integer"},
        {"fraction missing", "10:00:00", "\"\" is an invalid integer"},
        {"past 32 bits", "596:31:23.65", "\"596:31:23.65\" is an invalid integer"},
        {"hours past 32 bits", "99999999999:00:00.00", "\"99999999999\" is an invalid integer"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(test::MessageOf<EConvertError>([&] { SsaTimeToMs(c.text); }), c.message) << c.name;
}

// Whatever MsToSsaTime writes reads back, to the hundredth, up to the hour where texts wrap.
TEST(TimeText, SsaTimeTextsReadBack)
{
    // A count, and what its SSA text reads back as after rounding to hundredths.
    const struct {
        const char* name;
        int32_t ms;
        int32_t readBack;
    } cases[] = {
        {"zero", 0, 0},
        {"one millisecond", 1, 0},
        {"last hundredth of one-digit hours", 35999990, 35999990},
        {"ten hours", 36000000, 36000000},
        {"rounds up into ten hours", 35999995, 36000000},
        {"largest SRT hour", 215999990, 215999990},
    };
    // Each count is written, then read back alone and as the end field of a full Dialogue line, so
    // the line reader and the bare reader must agree. 35999995 ms rounds to 3600000 hundredths and
    // is written 10:00:00.00, a two-digit hour that must still read back as 36000000.
    for (const auto& c : cases) {
        const std::string text = MsToSsaTime(c.ms);
        EXPECT_EQ(SsaTimeToMs(text), c.readBack) << c.name;
        EXPECT_EQ(SsaLineEnd("Dialogue: 0," + text + "," + text + ",Default,,0,0,0,,x"), c.readBack)
            << c.name;
    }
    // The other way round: a text in the writer's own form survives a read and a rewrite
    // unchanged, up to 59:59:59.99, the last hour before the wrap.
    for (const char* text : {"0:00:01.50", "9:59:59.99", "0:00:00.00", "3:14:15.92", "10:00:00.00",
                             "59:59:59.99"})
        EXPECT_EQ(MsToSsaTime(SsaTimeToMs(text)), text);
}

TEST(TimeText, SsaLineTimes)
{
    // An event line with the start and end the line readers must find.
    const struct {
        const char* name;
        const char* line;
        int32_t start, end;
    } cases[] = {
        {"dialogue", "Dialogue: Marked=0,0:00:01.50,0:00:03.00,Default", 1500, 3000},
        {"ten characters taken", "Dialogue: 0,0:00:01.509,0:00:03.001,Default", 1500, 3000},
        {"times at the end", "Dialogue: 0,0:00:01.00,0:00:02.00", 1000, 2000},
        {"two-digit hours", "Dialogue: 0,00:00:01.50,10:00:03.00,Default,,0,0,0,,x", 1500, 36003000},
        {"three-digit hours at the end", "Dialogue: 0,99:00:00.00,100:00:00.00", 356400000, 360000000},
        {"no comma", "[Events]", 0, 0},
        {"one comma", "Dialogue: 0,0:00:04.00", 4000, 0},
    };
    // The start is read after the first comma and the end after the second; a missing comma gives
    // 0. A one-digit-hour time takes ten characters, so 0:00:01.509 reads as 1500. Wider hours are
    // read to their full width even at the end of a line, so 100:00:00.00 gives 360000000.
    for (const auto& c : cases) {
        EXPECT_EQ(SsaLineStart(c.line), c.start) << c.name;
        EXPECT_EQ(SsaLineEnd(c.line), c.end) << c.name;
    }
    // A field that does not begin with a digit is refused, quoting its first character as the
    // one-column hours.
    EXPECT_EQ(test::MessageOf<EConvertError>([] { SsaLineStart("Dialogue: 0, 0:00:01.00,x"); }),
              "\" \" is an invalid integer");
    EXPECT_EQ(test::MessageOf<EConvertError>([] { SsaLineEnd("Dialogue: 0,0:00:01.00,Invalid"); }),
              "\"I\" is an invalid integer");
    // An empty start field: the one-column reading meets the next comma, as it always has.
    EXPECT_EQ(test::MessageOf<EConvertError>([] { SsaLineStart("Dialogue: 0,,10:00:00.00,x"); }),
              "\",\" is an invalid integer");
}

// QApplication sets the process locale from the environment; time texts must not follow it.
TEST(TimeText, SameUnderACommaLocale)
{
    // The locale name is copied into a string at once, because the text setlocale returns may be
    // overwritten by the next call. When the locale is missing, setlocale returns null and leaves
    // the locale as it was, so skipping needs no restore.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
    // Every check here is an EXPECT that never returns early, so the restore at the end always
    // runs.
    EXPECT_EQ(MsToSrtTime(3723004), "01:02:03,004");
    EXPECT_EQ(MsToSsaTime(3723040), "1:02:03.04");
    EXPECT_EQ(SrtTimeToMs("01:02:03,004"), 3723004);
    EXPECT_EQ(SsaTimeToMs("1:02:03.04"), 3723040);
    EXPECT_EQ(SsaLineStart("Dialogue: 0,0:00:01.50,0:00:03.00"), 1500);
    EXPECT_EQ(MakeSsaDialogue(",,,,,,,,,x", 1500, 2000),
              "Dialogue: Marked=0,0:00:01.50,0:00:02.00,Default,,0000,0000,0000,,x");
    TStringList lines;
    // MakeScriptLine takes a start and a duration: 1234567 ms is 00:20:34,567, and adding 1000
    // gives the end 00:20:35,567.
    lines.Add(MakeScriptLine(1234567, 1000, ",,,,,,,,,x"));
    // A single phrase ends with one newline and no blank line after it.
    EXPECT_EQ(FormatSrtFile(lines), "1\n00:20:34,567 --> 00:20:35,567\nx\n");
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
} // namespace tl
