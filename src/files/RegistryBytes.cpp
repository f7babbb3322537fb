/*
 * Converts between byte strings and the registry's XML text. Each byte is written as the UTF-8
 * form of the code point equal to it, and each decoded code point up to 0xFF becomes one byte
 * again. The byte 0 is refused.
 */
#include "files/RegistryBytes.h"

#include "platform/Exceptions.h"
#include "platform/Utf8.h"

namespace tl {

void AppendUtf8(std::string& out, uint32_t cp)
{
    // For example, 0x41 gives one byte, and 0x3B1 gives 0xCE (0xC0|14) and then 0xB1 (0x80|49).
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string BytesToStored(std::string_view bytes)
{
    std::string r;
    // This is a lower bound, since bytes 0x80 to 0xFF take two bytes each.
    r.reserve(bytes.size());
    for (unsigned char b : bytes)
        AppendUtf8(r, b);
    return r;
}

std::string StoredToBytes(std::string_view stored, bool& exact)
{
    std::string r;
    r.reserve(stored.size());
    size_t i = 0;
    while (i < stored.size()) {
        char32_t cp = 0;
        size_t len = DecodeUtf8(stored, i, cp);
        // Taking one byte when the length is 0 keeps `i` moving forward, so the loop always ends.
        if (len == 0) {   // cannot come from a loaded file; keep the byte
            cp = static_cast<unsigned char>(stored[i]);
            len = 1;
        }
        // `exact` is only ever turned false here; the caller must start it true.
        if (cp > 0xFF) {
            exact = false;
            cp = '?';
        }
        r += static_cast<char>(cp);
        i += len;
    }
    return r;
}

void RequireNoNul(std::string_view s)
{
    if (s.find('\0') != std::string_view::npos)
        throw ERegistryException("Invalid registry data: a string holds the byte 0");
}

} // namespace tl
