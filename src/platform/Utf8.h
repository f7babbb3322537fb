#pragma once
// The system's one UTF-8 decoder, for every place that must tell UTF-8 from other bytes.
#include <cstddef>
#include <string_view>

namespace tl {

// The UTF-8 byte-order mark, with which many editors begin a text file.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Length of the well-formed UTF-8 sequence at `s[i]` (1 for an ASCII byte), its code point in
// `cp`; 0 when none starts there: a stray or truncated sequence, an overlong form, a surrogate
// or a value above U+10FFFF. `cp` is unspecified after a 0.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp);

} // namespace tl
