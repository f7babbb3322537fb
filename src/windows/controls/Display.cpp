/*
 * Converts between the bytes the system keeps and the text a control shows. DisplayText walks the
 * bytes once: ASCII passes through, a run that DecodeUtf8 reports with a nonzero length becomes
 * one code point, and any other byte maps alone through Cp1251Char. TypedBytes always answers
 * UTF-8, so bytes shown through the cp1251 fallback do not come back from it unchanged.
 */
#include "windows/controls/Display.h"

#include "platform/Utf8.h"

namespace tl {
namespace {

// cp1251 from 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F. 0x98 has no character.
const char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

char16_t Cp1251Char(unsigned char b)
{
    if (b < 0x80)
        return b;
    // For example 0xC5 gives 0x0410 + 5 = 0x0415.
    if (b >= 0xC0)
        return static_cast<char16_t>(0x0410 + (b - 0xC0));
    // b is 0x80 to 0xBF here, so the index is 0 to 63.
    return kCp1251High[b - 0x80];
}

} // namespace

QString DisplayText(std::string_view bytes)
{
    QString out;
    // No byte yields more than one UTF-16 unit, so the byte count is an upper bound.
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out.append(QChar(b));
            ++i;
            continue;
        }
        char32_t cp = 0;
        // A zero length takes just this byte as cp1251, and the next byte is tried afresh.
        if (const size_t n = DecodeUtf8(bytes, i, cp)) {
            out.append(QString::fromUcs4(&cp, 1));
            i += n;
        } else {
            out.append(QChar(Cp1251Char(b)));
            ++i;
        }
    }
    return out;
}

std::string TypedBytes(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

} // namespace tl
