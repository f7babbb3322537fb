/*
 * Tests the validation of a segment's four typed texts. IsValidTime accepts a trimmed 12-byte time
 * with ':' ':' ',' in place and integer fields. CheckSegmentValues applies it to start, end and
 * shift in turn and requires the shift not to take the start below zero. It then reads the scale
 * as a double and checks its range, stopping at the first fault. It returns the fault, its
 * message, the normalised shift and the scale.
 */
#include "retiming/ValueCheck.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace tl {
namespace {

// The time and float messages are appended to the offending text as typed; the other two stand
// alone.
const std::string kBadTime = " - неверный формат времени!";
const std::string kBadFloat = " - неверный формат числа с плавающей запятой!";
const std::string kNegativeStart = "Отрицательное начальное время не допускается.";
const std::string kRange = "Масштаб не должен быть больше 9.9999 или отрицательным!";

TEST(IsValidTimeTest, TwelveBytesWithTheSeparatorsAndIntegerFields)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // Whitespace around the text is trimmed before the length check. Each field allows a leading
    // blank but not a trailing one, and a minus in any field is refused.
    const Case cases[] = {
        {"00:00:05,000", true},
        {"  00:00:05,000 ", true},
        {"\t00:00:05,000\r\n", true},
        {"00: 5:00,000", true},  // the integer rule takes a leading blank
        {"99:59:59,999", true},
        {"0:00:05,000", false},  // 11 bytes
        {"00:00:05,0000", false},
        {"", false},
        {"00.00.05,000", false},
        {"00:00:05.000", false},
        {"00:00:05,00x", false},
        {"00:0 :05,000", false}, // a trailing blank inside a field is no integer
        {"-1:00:00,000", false}, // would read as hour -1
        {"00:00:05,-01", false},
        {"00:-0:05,000", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidTime(c.text), c.valid) << "\"" << c.text << "\"";
}

// The message is the whole expected text and is empty when the fault is None.
struct CheckCase {
    const char* name;
    const char* t1;
    const char* t2;
    const char* shift;
    const char* scale;
    ValueFault fault;
    std::string message;
    // The normalised shift, or nullptr when the check stops before it.
    const char* normalisedShift;
};

TEST(CheckSegmentValuesTest, TheFirstFaultInTheFixedOrderIsReported)
{
    const char* t = "00:00:05,000";
    // Start and end are checked first, so a bad start hides a bad scale, and an end before the
    // start is not a fault. A 12-byte shift gains '+', which shows in its error. Start plus shift
    // must stay non-negative: 300000 - 300001 fails. The shift counts as normalised only after
    // both shift checks pass, so only scale faults still carry it. The scale must lie in
    // 0..9.9999.
    const CheckCase cases[] = {
        {"all good, blanks around the times", "  00:00:05,000 ", "00:00:09,000 ", "+00:00:01,000", "1.5",
         ValueFault::None, "", "+00:00:01,000"},
        {"end before the start passes", "00:00:09,000", t, "+00:00:00,000", "1", ValueFault::None, "",
         "+00:00:00,000"},
        {"11-byte start, message untrimmed", " 0:00:05,000", t, "+00:00:00,000", "1", ValueFault::Start,
         " 0:00:05,000" + kBadTime, nullptr},
        {"points for colons", "00.00.05,000", t, "+00:00:00,000", "1", ValueFault::Start,
         "00.00.05,000" + kBadTime, nullptr},
        {"end with a point for the comma", t, "00:00:05.000", "+00:00:00,000", "1", ValueFault::End,
         "00:00:05.000" + kBadTime, nullptr},
        {"12-byte shift gains its plus", t, t, " 00:00:05,000 ", "1", ValueFault::None, "", "+00:00:05,000"},
        {"minus shift unchanged", t, t, "-00:00:05,000", "1", ValueFault::None, "", "-00:00:05,000"},
        {"unknown sign", t, t, "*00:00:05,000", "1", ValueFault::Shift, "*00:00:05,000" + kBadTime, nullptr},
        {"bad 12-byte shift shows the added plus", t, t, "00:00:05,00x", "1", ValueFault::Shift,
         "+00:00:05,00x" + kBadTime, nullptr},
        {"14-byte shift", t, t, "++00:00:05,000", "1", ValueFault::Shift, "++00:00:05,000" + kBadTime, nullptr},
        {"shift back to zero exactly", t, t, "-00:00:05,000", "1", ValueFault::None, "", "-00:00:05,000"},
        {"shift back past zero", t, t, "-00:00:05,001", "1", ValueFault::NegativeStart, kNegativeStart, nullptr},
        {"blank field start is 5 minutes", "00: 5:00,000", t, "-00:05:00,000", "1", ValueFault::None, "",
         "-00:05:00,000"},
        {"blank field start is not more", "00: 5:00,000", t, "-00:05:00,001", "1", ValueFault::NegativeStart,
         kNegativeStart, nullptr},
        {"scale 0", t, t, "+00:00:00,000", "0", ValueFault::None, "", "+00:00:00,000"},
        {"scale 9.9999", t, t, "+00:00:00,000", "9.9999", ValueFault::None, "", "+00:00:00,000"},
        {"scale 9.99990", t, t, "+00:00:00,000", " 9.99990 ", ValueFault::None, "", "+00:00:00,000"},
        {"scale -0.5", t, t, "+00:00:00,000", "-0.5", ValueFault::ScaleRange, kRange, "+00:00:00,000"},
        {"scale 9.99991", t, t, "+00:00:00,000", "9.99991", ValueFault::ScaleRange, kRange, "+00:00:00,000"},
        {"scale 10", t, t, "+00:00:00,000", "10", ValueFault::ScaleRange, kRange, "+00:00:00,000"},
        // Beyond the double range: read as a long double, held as an infinity.
        {"scale 1e400", t, t, "+00:00:00,000", "1e400", ValueFault::ScaleRange, kRange, "+00:00:00,000"},
        {"scale -1e400", t, t, "+00:00:00,000", "-1e400", ValueFault::ScaleRange, kRange, "+00:00:00,000"},
        {"comma scale, message untrimmed", t, t, "+00:00:00,000", " 1,5", ValueFault::ScaleFormat,
         " 1,5" + kBadFloat, "+00:00:00,000"},
        {"the window's first scale text", t, t, "+00:00:00,000", "x1.00000", ValueFault::ScaleFormat,
         "x1.00000" + kBadFloat, "+00:00:00,000"},
        {"bad scale still normalises the shift", t, t, "00:00:05,000", "abc", ValueFault::ScaleFormat,
         "abc" + kBadFloat, "+00:00:05,000"},
        {"bad start and bad scale: the start only", "0:00:05,000", t, "+00:00:00,000", "1,5",
         ValueFault::Start, "0:00:05,000" + kBadTime, nullptr},
        {"bad shift and bad scale: the shift only", t, t, "x", "1,5", ValueFault::Shift, "x" + kBadTime,
         nullptr},
        // A "-" inside a time text is refused, whatever the integer rule would make of it.
        {"negative hour start", "-1:00:00,000", t, "+00:00:00,000", "1", ValueFault::Start,
         "-1:00:00,000" + kBadTime, nullptr},
        {"negative hour 12-byte shift", t, t, "-1:00:00,000", "1", ValueFault::Shift,
         "+-1:00:00,000" + kBadTime, nullptr},
        {"negative zero 12-byte shift", t, t, "-0:00:05,000", "1", ValueFault::Shift,
         "+-0:00:05,000" + kBadTime, nullptr},
        {"negative zero scale", t, t, "+00:00:00,000", "-0", ValueFault::None, "", "+00:00:00,000"},
    };
    // The shift text is compared only when the check reached normalising it.
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ValueCheckResult r = CheckSegmentValues(c.t1, c.t2, c.shift, c.scale);
        EXPECT_EQ(r.fault, c.fault);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.Passed(), c.fault == ValueFault::None);
        EXPECT_EQ(r.shiftNormalised, c.normalisedShift != nullptr);
        if (c.normalisedShift != nullptr) {
            EXPECT_EQ(r.shift, c.normalisedShift);
        }
    }
}

// Stored as a double, so equality with double literals holds; "-0" keeps its sign bit and "1e400"
// becomes infinity.
TEST(CheckSegmentValuesTest, ScaleIsHeldAsTheDoubleOfItsText)
{
    const char* t = "00:00:05,000";
    EXPECT_EQ(CheckSegmentValues(t, t, "+00:00:00,000", "9.9999").scale, 9.9999);
    EXPECT_EQ(CheckSegmentValues(t, t, "+00:00:00,000", "1.5").scale, 1.5);
    EXPECT_EQ(CheckSegmentValues(t, t, "+00:00:00,000", "0.3").scale, 0.3);
    const double negativeZero = CheckSegmentValues(t, t, "+00:00:00,000", "-0").scale;
    EXPECT_EQ(negativeZero, 0.0);
    EXPECT_TRUE(std::signbit(negativeZero)); // the line maker must drop this sign
    EXPECT_EQ(CheckSegmentValues(t, t, "+00:00:00,000", "1e400").scale, HUGE_VAL);
    EXPECT_EQ(CheckSegmentValues(t, t, "+00:00:00,000", "-1e400").scale, -HUGE_VAL);
}

} // namespace
} // namespace tl
