#pragma once
// Output-file names as the developer window takes them: the characters a typed name may hold,
// and the name a typed text becomes in the output-file list.
#include <string>
#include <string_view>

namespace tl {

// Tested byte by byte: not empty; the first byte a digit or 0x41..0xFF (every byte from 0x80
// up counts as a letter, so cp1251 and UTF-8 Cyrillic both pass); every further byte such a
// byte or one of blank ( ) + , - . — so a name never holds "/" (the list and path separator)
// nor "=" (the INI key separator).
bool IsValidOutputFileName(std::string_view name);

// The typed text with its extension replaced by ".srt" (or ".srt" appended), then trimmed.
std::string OutputFileNameFor(std::string_view typed);

} // namespace tl
