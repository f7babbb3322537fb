#pragma once
// The registry store's strings as XML text: each byte is the character of the same code.
#include <cstdint>
#include <string>
#include <string_view>

namespace tl {

// Appends the UTF-8 form of the code point `cp` (at most U+10FFFF).
void AppendUtf8(std::string& out, uint32_t cp);

// Each byte becomes the character of the same code, in UTF-8.
std::string BytesToStored(std::string_view bytes);
// Back from characters to bytes; a character above U+00FF has no byte, reads as "?" and turns
// `exact` false.
std::string StoredToBytes(std::string_view stored, bool& exact);

// The byte 0 has no character in XML: ERegistryException when `s` holds it.
void RequireNoNul(std::string_view s);

} // namespace tl
