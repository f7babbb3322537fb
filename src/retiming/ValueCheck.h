#pragma once
// The check of the four typed segment values (start, end, signed shift, scale): the tests run
// in a fixed order and the first fault found is the one reported.
#include <string>
#include <string_view>

namespace tl {

// A 12-byte SRT time text once trimmed of bytes up to 32, with ":" at bytes 3 and 6 and ","
// at byte 9, whose fields all read as integers. A text holding "-" anywhere is refused: the
// integer rule would read "-1" as an hour and let a negative time through.
bool IsValidTime(std::string_view text);

enum class ValueFault {
    None,
    Start,         // T1 is no time text
    End,           // T2 is no time text
    Shift,         // the shift is no sign followed by a time text
    NegativeStart, // a negative shift larger than T1
    ScaleFormat,   // the scale is no number
    ScaleRange,    // the scale lies below 0 or above 9.9999
};

// Caption of every message of the check.
inline constexpr std::string_view kValueCheckCaption = "Ошибка!";

struct ValueCheckResult {
    ValueFault fault = ValueFault::None;
    // The text to show for the fault; empty when there is none.
    std::string message;
    // Set once the start, end and shift tests have passed (so also when the scale then fails):
    // the trimmed shift, with "+" put before a 12-byte text.
    bool shiftNormalised = false;
    std::string shift;
    // The scale's value, held as a double as the callers print it; meaningful without a fault.
    double scale = 0;

    bool Passed() const { return fault == ValueFault::None; }
};

ValueCheckResult CheckSegmentValues(std::string_view t1, std::string_view t2,
                                    std::string_view shift, std::string_view scale);

} // namespace tl
