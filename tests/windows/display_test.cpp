// The display decoder: UTF-8 where the bytes are valid UTF-8, cp1251 for every other byte.
#include <gtest/gtest.h>

#include "windows/controls/Display.h"

namespace tl {
namespace {

// name labels a failed check, bytes is the raw input, and shown is the text it should display.
struct DecodeCase {
    const char* name;
    std::string bytes;
    QString shown;
};

// Valid UTF-8 sequences decode as UTF-8. Every byte outside one (a lone lead byte, an overlong
// form, a surrogate half) decodes on its own as cp1251, and a byte that cp1251 leaves undefined
// becomes U+FFFD.
TEST(DisplayText, DecodesUtf8AndFallsBackToCp1251ByteByByte)
{
    const DecodeCase cases[] = {
        {"ascii", "Rip/Script List", "Rip/Script List"},
        {"utf8 cyrillic", "\xD0\xA1\xD0\xB1\xD0\xBE\xD1\x80\xD0\xBA\xD0\xB0", QString::fromUtf8("Сборка")},
        {"cp1251 cyrillic", "\xD1\xE5\xF0\xE8\xFF 01.srt", QString::fromUtf8("Серия 01.srt")},
        {"cp1251 letters of the upper half", "\xA8\xB8\xB9", QString::fromUtf8("Ёё№")},
        {"mixed in one text", "\xD0\x90-\xC0", QString::fromUtf8("А-А")},
        {"lone lead byte at the end", "a\xD0", QString::fromUtf8("aР")},
        {"overlong form is not utf8", "\xC0\x80", QString::fromUtf8("АЂ")},
        {"surrogate half is not utf8", "\xED\xA0\x80", QString::fromUtf8("н") + QChar(0x00A0) + QChar(0x0402)},
        {"four-byte utf8", "\xF0\x9F\x98\x80", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"undefined cp1251 byte", "\x98", QString(QChar(0xFFFD))},
        {"control bytes stay", "a\r\nb", "a\r\nb"},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(DisplayText(c.bytes), c.shown) << c.name;
}

TEST(DisplayText, TypedTextBecomesUtf8)
{
    // Typed text is stored as UTF-8, not as cp1251.
    EXPECT_EQ(TypedBytes(QString::fromUtf8("Серия")), "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB8\xD1\x8F");
}

// BytesFor returns the bytes given to Set while the text asked about equals their display. Once
// the text differs, it returns that text's UTF-8 encoding.
TEST(ShownBytes, GivesTheBytesBackUntilTheShownTextChanges)
{
    ShownBytes kept;
    kept.Set("\xD1\xE5\xF0\xE8\xFF");
    EXPECT_EQ(kept.BytesFor(QString::fromUtf8("Серия")), "\xD1\xE5\xF0\xE8\xFF");
    EXPECT_EQ(kept.BytesFor(QString::fromUtf8("Серия2")), "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB8\xD1\x8F" "2");
}

} // namespace
} // namespace tl
