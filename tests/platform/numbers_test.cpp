/*
 * Tests that integers and floats are read and written by fixed rules rather than by the C
 * library's defaults. Most tests are tables. Each case goes through the Try form, which reports
 * success and fills an out value. A separate check confirms that the throwing form puts the
 * refused text, in quotes, into its message. The last test runs the same calls under a
 * comma-decimal locale, then restores the old locale. This shows that neither reading nor writing
 * follows the process locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

#include "platform/Exceptions.h"
#include "platform/Numbers.h"
#include "support/TestFiles.h"

using namespace tl;

TEST(StrToInt, RunTimeLibraryRule)
{
    // Leading blanks, including a tab, are skipped, but a newline is refused. Trailing blanks are
    // refused too. "$" and "0x"/"0X" select base 16, "%" base 2 and "&" base 8. For example,
    // "%101" is 4+1 = 5 and "&17" is 1*8+7 = 15. Hex text may fill all 32 bits and wrap, so
    // "$FFFFFFFF" gives -1. Decimal text past INT32_MAX is refused, and so is hex that needs a
    // 33rd bit.
    struct Case { const char* text; bool ok; int32_t value; } cases[] = {
        {"0", true, 0},
        {" 1", true, 1},
        {"\t-12", true, -12},
        {"+7", true, 7},
        {"$10", true, 16},
        {"0x10", true, 16},
        {"0X1f", true, 31},
        {"-$10", true, -16},
        {"%101", true, 5},
        {"&17", true, 15},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"$FFFFFFFF", true, -1},
        {"0000001050", true, 1050},
        {"2147483648", false, 0},
        {"3000000000", false, 0},
        {"$100000000", false, 0},
        {"1 ", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {":0", false, 0},
        {"$", false, 0},
        {"0x", false, 0},
        {"%2", false, 0},
        {"&8", false, 0},
        {"12a", false, 0},
        {"- 1", false, 0},
        {"\n1", false, 0},
    };
    for (const Case& c : cases) {
        int32_t v = 0;
        // v is compared only when the case expects success; nothing is claimed about what a
        // refused parse leaves in it.
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_EQ(test::MessageOf<EConvertError>([] { StrToInt("1 "); }), "\"1 \" is an invalid integer");
}

TEST(StrToFloat, PointSeparatorAndBlanks)
{
    // Only "." separates the fraction, and blanks may stand at both ends. Words such as "inf" and
    // "nan", hex floats and an exponent with no digits are all refused.
    struct Case { const char* text; bool ok; long double value; } cases[] = {
        {"1.5", true, 1.5L},
        {" 2.00000 ", true, 2.0L},
        {"-0.25", true, -0.25L},
        {"+3", true, 3.0L},
        {"1e2", true, 100.0L},
        {".5", true, 0.5L},
        {"1,5", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"0x1p3", false, 0},
        {"1e", false, 0},
    };
    for (const Case& c : cases) {
        long double v = 0;
        EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
        if (c.ok) {
            // Exact equality holds because every expected value is a binary fraction with an exact
            // representation.
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_EQ(test::MessageOf<EConvertError>([] { StrToFloat("x1.0"); }), "\"x1.0\" is an invalid float");
    // The text keeps its extended precision: 0.3 is nearer to 3/10 than the double 0.3.
    EXPECT_NE(StrToFloat("0.30000"), static_cast<long double>(0.3));
}

TEST(FloatToText, FixedAndGeneralForms)
{
    // The fixed form rounds to the given number of digits after the point: 0.123456 to 5 digits
    // gives 0.12346, because the sixth digit is 6.
    EXPECT_EQ(FloatToStrFixed(1, 5), "1.00000");
    EXPECT_EQ(FloatToStrFixed(1.5, 5), "1.50000");
    EXPECT_EQ(FloatToStrFixed(9.99994L, 5), "9.99994");
    EXPECT_EQ(FloatToStrFixed(0.123456L, 5), "0.12346");
    // The general form drops trailing zeros and keeps at most 15 significant digits, as 1/3 shows.
    // Very small or large values switch to a capital "E" exponent with no plus sign and no leading
    // zeros.
    EXPECT_EQ(FloatToStrGeneral(1.5L), "1.5");
    EXPECT_EQ(FloatToStrGeneral(2.0L), "2");
    EXPECT_EQ(FloatToStrGeneral(1.0L / 3.0L), "0.333333333333333");
    EXPECT_EQ(FloatToStrGeneral(0.00001L), "1E-5");
    EXPECT_EQ(FloatToStrGeneral(1.5e20L), "1.5E20");
}

TEST(IntegerText, ZeroPaddedLikePrintf)
{
    // Each case starts from an empty string, so only the appended text is compared.
    const auto padded = [](int64_t v, int digits) {
        std::string out;
        AppendZeroPadded(out, v, digits);
        return out;
    };
    // The digit count is a minimum width. A longer value such as -1500 stays whole, and a minus
    // sign goes before the zeros without counting toward the width: -5 at width 3 gives "-005".
    EXPECT_EQ(padded(1050, 10), "0000001050");
    EXPECT_EQ(padded(2147483647, 10), "2147483647");
    EXPECT_EQ(padded(-1500, 3), "-1500");
    EXPECT_EQ(padded(-5, 3), "-005");
    EXPECT_EQ(padded(0, 1), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    // Appending keeps the text already there. INT32_MIN needs no padding, because its 10 digits
    // already fill the width.
    std::string out = "x";
    AppendZeroPadded(out, 7, 3);
    AppendZeroPadded(out, INT32_MIN, 10);
    EXPECT_EQ(out, "x007-2147483648");
}

TEST(IntegerText, PlainDigitsAgreeWithTheGeneralRule)
{
    // Each digit-only text of at most 10 characters that fits int32 must give the same value as
    // StrToInt.
    for (const char* text : {"0", "07", "0000001050", "2147483647"}) {
        int32_t fast = -1;
        ASSERT_TRUE(TryPlainDigits(text, fast)) << text;
        EXPECT_EQ(fast, StrToInt(text)) << text;
    }
    // Everything else is left to the general rule.
    for (const char* text : {"", " 1", "+1", "-1", "$10", "1a", "2147483648", "00000000001"}) {
        int32_t v = 0;
        EXPECT_FALSE(TryPlainDigits(text, v)) << text;
    }
}

// The process locale may use a comma (the Qt program sets it from the environment); no number
// text of the system may follow it.
TEST(NumberText, SameUnderCommaLocale)
{
    // The name is copied at once, because a later setlocale call may overwrite the string it
    // points to.
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "ru_RU.UTF-8"))
        GTEST_SKIP() << "no comma-decimal locale installed (scripts/setup.sh makes de_DE.UTF-8)";
    // The probe records whether formatting really switched to a comma; that verdict is judged only
    // at the end.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const bool comma = std::string(probe) == "1,5";
    EXPECT_EQ(FloatToStrFixed(1.5, 5), "1.50000");
    EXPECT_EQ(FloatToStrGeneral(0.75L), "0.75");
    EXPECT_EQ(StrToFloat("2.5"), 2.5L);
    EXPECT_THROW(StrToFloat("2,5"), EConvertError);
    EXPECT_EQ(StrToInt("1050"), 1050);
    // The saved locale is restored before the verdict, so the following tests run under it.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_TRUE(comma) << "the locale did not switch to a comma; the test proved nothing";
}
