// The one UTF-8 decoder: every well-formed form, and every sequence it must refuse.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/Utf8.h"

using namespace tl;
using namespace std::literals;

TEST(DecodeUtf8, WellFormedSequencesGiveTheirLengthAndCodePoint)
{
    // Each case decodes at offset `at`. The call returns the number of bytes used and stores the
    // code point. The cases cover the lowest and highest value of each length, and the values on
    // either side of the surrogate range D800 to DFFF.
    struct Case { const char* name; std::string_view s; size_t at; size_t len; char32_t cp; } cases[] = {
        {"ASCII", "A", 0, 1, U'A'},
        {"the byte 0", "\0"sv, 0, 1, 0},
        {"two bytes, lowest", "\xC2\x80", 0, 2, 0x80},
        {"two bytes, highest", "\xDF\xBF", 0, 2, 0x7FF},
        {"three bytes, lowest", "\xE0\xA0\x80", 0, 3, 0x800},
        {"below the surrogates", "\xED\x9F\xBF", 0, 3, 0xD7FF},
        {"above the surrogates", "\xEE\x80\x80", 0, 3, 0xE000},
        {"three bytes, highest", "\xEF\xBF\xBF", 0, 3, 0xFFFF},
        {"four bytes, lowest", "\xF0\x90\x80\x80", 0, 4, 0x10000},
        {"four bytes, highest", "\xF4\x8F\xBF\xBF", 0, 4, 0x10FFFF},
        {"inside a text, more after it", "a\xC3\xA9z", 1, 2, 0xE9},
    };
    for (const Case& c : cases) {
        // cp starts at a marker value, so a decoder that returned a length without storing
        // anything would fail. Even the byte 0 must overwrite it.
        char32_t cp = 0xDEAD;
        EXPECT_EQ(DecodeUtf8(c.s, c.at, cp), c.len) << c.name;
        EXPECT_EQ(cp, c.cp) << c.name;
    }
}

TEST(DecodeUtf8, RefusesEverySequenceThatIsNotWellFormed)
{
    // Each case must give length 0. The cases are lone continuation bytes, overlong forms,
    // surrogates, values past U+10FFFF, bytes that can never lead a sequence, truncation (also at
    // the end of a longer text with `at` above 0), and a lead byte followed by a byte that is not
    // a continuation.
    struct Case { const char* name; std::string_view s; size_t at; } cases[] = {
        {"lone continuation byte", "\x80", 0},
        {"continuation byte after a sequence", "\xC3\xA9\xA9", 2},
        {"overlong two bytes (C0)", "\xC0\x80", 0},
        {"overlong two bytes (C1)", "\xC1\xBF", 0},
        {"overlong three bytes", "\xE0\x9F\xBF", 0},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", 0},
        {"first surrogate", "\xED\xA0\x80", 0},
        {"last surrogate", "\xED\xBF\xBF", 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"lead byte F5", "\xF5\x80\x80\x80", 0},
        {"byte FF", "\xFF", 0},
        {"two bytes, truncated", "\xC3", 0},
        {"three bytes, truncated", "\xE2\x82", 0},
        {"four bytes, truncated", "\xF0\x9F\x98", 0},
        {"truncated at the end of a text", "ab\xE2\x82", 2},
        {"two bytes, no continuation", "\xC3\x41", 0},
        {"three bytes, broken second", "\xE2\x28\xA1", 0},
        {"four bytes, broken third", "\xF0\x9F\x41\x80", 0},
    };
    for (const Case& c : cases) {
        // cp is not checked on refusal; only the returned length 0 marks it.
        char32_t cp = 0;
        EXPECT_EQ(DecodeUtf8(c.s, c.at, cp), 0u) << c.name;
    }
}
