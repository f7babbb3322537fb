/*
 * Checks the raw bytes of a store file and expands the references in its values. CheckCharacters
 * decodes the whole text as UTF-8 and stops at the first sequence that does not decode, or at the
 * first character that XML forbids when it is written literally. ExpandReferences then works on
 * single text or attribute values. Through numeric references it may produce control characters
 * that the literal check rejects, and AllowedReference admits every one of them except 0. Both
 * functions report through a ReadFault that carries an offset into the text.
 */
#include "files/RegistryXmlCharacters.h"

#include <cstdint>

#include "files/RegistryBytes.h"
#include "platform/Utf8.h"

namespace tl {

namespace {

// Character references may stand for control characters, which is how stored strings keep
// them; only the byte 0 has no form at all.
bool AllowedReference(uint32_t cp)
{
    // Surrogates U+D800 to U+DFFF, U+FFFE, U+FFFF and anything above U+10FFFF are refused, so
    // "&#xD800;" fails.
    return (cp >= 0x01 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

} // namespace

void CheckCharacters(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        // A length of 0 marks a sequence the decoder could not read, and the fault is placed at
        // its first byte.
        const size_t len = DecodeUtf8(text, i, cp);
        if (len == 0)
            throw ReadFault{static_cast<ptrdiff_t>(i), "invalid UTF-8"};
        // A literal 0x01 fails here, although "&#1;" is accepted later by ExpandReferences.
        if ((cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || cp == 0xFFFE || cp == 0xFFFF)
            throw ReadFault{static_cast<ptrdiff_t>(i), "character not allowed in XML"};
        i += len;
    }
}

std::string ExpandReferences(std::string_view raw, ptrdiff_t offset, bool inText)
{
    std::string r;
    r.reserve(raw.size());
    size_t i = 0;
    while (i < raw.size()) {
        if (raw[i] != '&') {
            r += raw[i++];
            continue;
        }
        // In text, `offset` is where the value starts, so offset 100 with the '&' at i 5 gives
        // 105. In attributes, every fault shares the element's offset.
        const ptrdiff_t at = inText ? offset + static_cast<ptrdiff_t>(i) : offset;
        const size_t semi = raw.find(';', i);
        if (semi == std::string_view::npos)
            throw ReadFault{at, "unterminated reference"};
        // The name runs to the first ';' after the '&'. "&;" gives an empty name, which ends as
        // "undefined entity".
        const std::string_view ref = raw.substr(i + 1, semi - i - 1);
        if (ref == "lt") {
            r += '<';
        } else if (ref == "gt") {
            r += '>';
        } else if (ref == "amp") {
            r += '&';
        } else if (ref == "quot") {
            r += '"';
        } else if (ref == "apos") {
            r += '\'';
        } else if (ref.size() >= 2 && ref[0] == '#') {
            // Only a lower-case 'x' marks hexadecimal; "&#X41;" is read as decimal and fails at
            // the 'X'.
            const bool hex = ref[1] == 'x';
            std::string_view digits = ref.substr(hex ? 2 : 1);
            if (digits.empty())
                throw ReadFault{at, "invalid character reference"};
            // Leading zeros are allowed in any number; the rest must fit a character.
            while (digits.size() > 1 && digits[0] == '0')
                digits.remove_prefix(1);
            // Eight digits at most means FFFFFFFF or 99999999, so cp cannot wrap. "&#x0000041;" is
            // trimmed to "41", giving 0x41.
            if (digits.size() > 8)
                throw ReadFault{at, "invalid character reference"};
            uint32_t cp = 0;
            for (char c : digits) {
                int d;
                if (c >= '0' && c <= '9')
                    d = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    d = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    d = c - 'A' + 10;
                else
                    throw ReadFault{at, "invalid character reference"};
                cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(d);
            }
            if (!AllowedReference(cp))
                throw ReadFault{at, "invalid character reference"};
            AppendUtf8(r, cp);
        } else {
            throw ReadFault{at, "undefined entity"};
        }
        // Scanning goes on after the ';', so expanded text is never scanned again; "&amp;lt;"
        // yields "&lt;".
        i = semi + 1;
    }
    return r;
}

} // namespace tl
