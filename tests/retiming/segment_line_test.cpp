/*
 * Tests the fixed-column line that stores one segment. T1 sits at bytes 1-12, T2 at 15-26, the
 * signed shift at 29-41 and the scale at 45-51 after an 'x'. Two fixed letters sit at 55-56 and
 * the source name runs from byte 59. MakeSegmentLine and MakeSegmentLineFromTexts write the line,
 * while ReadSegmentValues and the field getters read each value from its columns alone.
 * IsStorableSegmentSource decides which names may be written, and unreadable fields raise
 * EConvertError quoting the field text.
 */
#include "retiming/SegmentLine.h"

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/Exceptions.h"

namespace tl {
namespace {

// The two letters of columns 55-56 as the line holds them.
const std::string kIz = "\xE8\xE7";

TEST(SegmentLineTest, TemplateIs58BytesWithTheLettersAtColumns55And56)
{
    // 51 value bytes, ',  ', the two letters and ': ' make 58, so an appended name starts at index
    // 58.
    EXPECT_EQ(kSegmentTemplate.size(), 58u);
    EXPECT_EQ(std::string(kSegmentTemplate),
              "00:00:00,000..00:00:01,000, +00:00:00,000, x1.00000,  " + kIz + ": ");
    EXPECT_EQ(kSegmentTemplate.substr(54, 2), kIz);

    const std::string line = SegmentTemplateLine("ep01.srt");
    EXPECT_EQ(line.substr(58), "ep01.srt");
    const SegmentValues v = ReadSegmentValues(line);
    EXPECT_EQ(v.t1, 0);
    EXPECT_EQ(v.t2, 1000);
    EXPECT_EQ(v.shift, 0);
    EXPECT_EQ(v.scale, 1.0L);
    EXPECT_EQ(SegmentSource(line), "ep01.srt");
}

TEST(SegmentLineTest, MakesTheLineFromMillisecondValues)
{
    struct Case {
        const char* name;
        int32_t t1, t2, shift;
        long double scale;
        const char* source;
        std::string expected;
    };
    // 3723004 ms is 1 h 2 min 3.004 s. The INT32_MIN shift is 596 h 31 min 23.648 s, of which only
    // 596 mod 60 = 56 hours are written, keeping two digits. 2001/1999 = 1.0010005 rounds to
    // 1.00100. -0.0 is written without a minus, so the name still starts at byte 59.
    const Case cases[] = {
        {"worked example", 60000, 120000, -2500, 1.04271L, "ep01.srt",
         "00:01:00,000..00:02:00,000, -00:00:02,500, x1.04271,  " + kIz + ": ep01.srt"},
        {"zero shift has plus", 0, 1000, 0, 1, "a.srt",
         "00:00:00,000..00:00:01,000, +00:00:00,000, x1.00000,  " + kIz + ": a.srt"},
        {"positive shift, 1.5", 3723004, 3724000, 1200, 1.5L, "b c.ass",
         "01:02:03,004..01:02:04,000, +00:00:01,200, x1.50000,  " + kIz + ": b c.ass"},
        {"scale rounded to five decimals", 0, 1, 5, 2001.0L / 1999.0L, "x.srt",
         "00:00:00,000..00:00:00,001, +00:00:00,005, x1.00100,  " + kIz + ": x.srt"},
        {"largest scale", 0, 1, 0, 9.9999L, "", "00:00:00,000..00:00:00,001, +00:00:00,000, x9.99990,  " + kIz + ": "},
        {"negative zero scale keeps the name at byte 59", 0, 1000, 0, -0.0L, "a.srt",
         "00:00:00,000..00:00:01,000, +00:00:00,000, x0.00000,  " + kIz + ": a.srt"},
        {"most negative shift, hours wrap at 60", 0, 1, std::numeric_limits<int32_t>::min(), 0,
         "s.srt", "00:00:00,000..00:00:00,001, -56:31:23,648, x0.00000,  " + kIz + ": s.srt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = MakeSegmentLine(c.t1, c.t2, c.shift, c.scale, c.source);
        EXPECT_EQ(line, c.expected);
        // The letters and the name keep their offsets whatever the values.
        EXPECT_EQ(line.substr(54, 2), kIz);
        EXPECT_EQ(line.substr(58), c.source);
    }
}

TEST(SegmentLineTest, MakesTheLineFromTypedTexts)
{
    // The time texts are trimmed of blanks and tabs, but the name is stored byte for byte after ':
    // '. 3999/1999 rounds to 2.00050.
    const std::string line =
        MakeSegmentLineFromTexts("  00:00:01,000 ", "\t00:00:02,999", "+00:00:04,000", 3999.0L / 1999.0L,
                                 " ep 01.srt ");
    EXPECT_EQ(line, "00:00:01,000..00:00:02,999, +00:00:04,000, x2.00050,  " + kIz + ":  ep 01.srt ");
    // A scale typed as "-0" reaches the line maker with its sign.
    const std::string zero = MakeSegmentLineFromTexts("00:00:01,000", "00:00:02,000", "+00:00:00,000",
                                                      -0.0L, "a.srt");
    EXPECT_EQ(SegmentScaleText(zero), "0.00000");
    EXPECT_EQ(SegmentSource(zero), "a.srt");
}

TEST(SegmentLineTest, ValuesRoundTripThroughTheLine)
{
    // Times and shift return exactly since they are written to the millisecond, and five decimals
    // hold 1.001 without loss.
    const std::string line = MakeSegmentLine(754000, 1420000, -2750, 1.001L, "ep01_tv.srt");
    const SegmentValues v = ReadSegmentValues(line);
    EXPECT_EQ(v.t1, 754000);
    EXPECT_EQ(v.t2, 1420000);
    EXPECT_EQ(v.shift, -2750);
    EXPECT_EQ(v.scale, 1.001L); // the text-to-float result keeps extended precision
}

TEST(SegmentLineTest, ReadsEachFieldFromItsFixedColumns)
{
    // The signed shift is 13 bytes from column 29, the unsigned one the 12 after the sign, and the
    // scale the 7 after 'x'. The numeric getters parse the same slices.
    const std::string line = "00:01:00,000..00:02:00,000, -00:00:02,500, x1.04271,  " + kIz + ": ep01.srt";
    EXPECT_EQ(SegmentT1Text(line), "00:01:00,000");
    EXPECT_EQ(SegmentT2Text(line), "00:02:00,000");
    EXPECT_EQ(SegmentSignedShiftText(line), "-00:00:02,500");
    EXPECT_EQ(SegmentShiftText(line), "00:00:02,500");
    EXPECT_EQ(SegmentScaleText(line), "1.04271");
    EXPECT_EQ(SegmentSource(line), "ep01.srt");
    EXPECT_EQ(SegmentT1(line), 60000);
    EXPECT_EQ(SegmentT2(line), 120000);
    EXPECT_EQ(SegmentShift(line), -2500);
    EXPECT_EQ(SegmentScale(line), 1.04271L);
}

TEST(SegmentLineTest, OnlyAMinusAtColumn29MakesTheShiftNegative)
{
    std::string line = MakeSegmentLine(0, 1000, 2500, 1, "a.srt");
    // The byte is compared only against '-', so '+', a blank or any other byte reads as positive.
    for (char sign : {'+', ' ', 'x', '-'}) {
        line[28] = sign;
        EXPECT_EQ(SegmentShift(line), sign == '-' ? -2500 : 2500) << "sign byte '" << sign << "'";
    }
}

TEST(SegmentLineTest, SeparatorColumnsAreNeverRead)
{
    // Every separator byte replaced: the values and the source still come from their columns.
    const std::string line = "00:01:00,000##00:02:00,000##+00:00:01,000###1.50000#######src.srt";
    const SegmentValues v = ReadSegmentValues(line);
    EXPECT_EQ(v.t1, 60000);
    EXPECT_EQ(v.t2, 120000);
    EXPECT_EQ(v.shift, 1000);
    EXPECT_EQ(v.scale, 1.5L);
    EXPECT_EQ(SegmentSource(line), "src.srt");
}

TEST(SegmentLineTest, SourceNameIsTakenWholeFromByte59)
{
    // The name is everything from byte 59, commas, blanks and letters included. A line of 58 bytes
    // or fewer yields an empty name, not an error.
    const std::string tail = " my  ep,  " + kIz + ": x.srt ";
    const std::string line = SegmentTemplateLine(tail);
    EXPECT_EQ(SegmentSource(line), tail);
    EXPECT_EQ(SegmentSource(std::string(kSegmentTemplate)), "");
    EXPECT_EQ(SegmentSource(kSegmentTemplate.substr(0, 40)), "");
}

TEST(SegmentLineTest, ASourceNameIsStorableWithoutSlashAndBytesBelow0x20)
{
    // Names holding '/' anywhere or any byte below 0x20 are refused; backslash, 0x7F and high
    // bytes pass.
    const struct {
        std::string name;
        bool storable;
    } cases[] = {
        {"ep01.srt", true},
        {"", true},
        {" blanks  and ,  " + kIz + ": inside ", true},
        {"Re:Zero - 01.srt", true},
        {"back\\slash.srt", true},
        {"\xD1\xE5\xF0\xE8\xFF.srt", true}, // cp1251 bytes
        {"\x7F.srt", true},
        {"tv/ep01.srt", false},
        {"/abs.srt", false},
        {"ep01.srt/", false},
        {"ep\n01.srt", false},
        {"ep\r\n01.srt", false},
        {"ep01.srt\n", false},
        {"ep\t01.srt", false},
        {std::string("ep\0.srt", 6), false},
        {"\x1F.srt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsStorableSegmentSource(c.name), c.storable) << c.name;
}

TEST(SegmentLineTest, UnreadableFieldsRaiseTheConversionError)
{
    const std::string good = MakeSegmentLine(60000, 120000, -2500, 1.04271L, "a.srt");
    // Returns the good line with bytes overwritten from pos, so one field is damaged and the
    // length kept.
    auto with = [&](size_t pos, std::string_view bytes) {
        std::string s = good;
        s.replace(pos, bytes.size(), bytes);
        return s;
    };
    struct Case {
        const char* name;
        std::string line;
        std::string message;
    };
    // Offset 23 is T2's milliseconds, 35 the shift's seconds, 45 the scale's point and 44 its
    // first byte. Each time part is parsed as its own integer and quoted alone, while the scale
    // message quotes its seven-byte slice. A line cut short leaves the next field empty.
    const Case cases[] = {
        {"T1 hours", with(0, "0a"), "\"0a\" is an invalid integer"},
        {"T2 milliseconds", with(23, "1 0"), "\"1 0\" is an invalid integer"},
        {"shift seconds", with(35, ":2"), "\":2\" is an invalid integer"},
        {"scale with a comma", with(45, ","), "\"1,04271\" is an invalid float"},
        {"scale with an x", with(44, "x1.0427"), "\"x1.0427\" is an invalid float"},
        {"line cut before the scale", good.substr(0, 44), "\"\" is an invalid float"},
        {"line cut inside T2", good.substr(0, 20), "\"\" is an invalid integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadSegmentValues(c.line);
            ADD_FAILURE() << "no error for " << c.line;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(SegmentLineTest, ScaleTextIgnoresTheProcessLocale)
{
    // The name setlocale returns may be overwritten by the next call, so it is copied first. Under
    // de_DE the line is made and its scale read, and the old locale is restored before the checks
    // so later tests are unaffected.
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/setup.sh makes it)";
    const std::string line = MakeSegmentLine(0, 1000, 0, 1.5L, "a.srt");
    const long double scale = SegmentScale(line);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(SegmentScaleText(line), "1.50000");
    EXPECT_EQ(scale, 1.5L);
}

} // namespace
} // namespace tl
