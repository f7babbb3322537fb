#pragma once
// Reads the bytes of an SRT file into internal script lines, in file order.
#include <cstddef>
#include <string_view>

namespace tl {

class ChunkedLineReader;
class PhraseTable;
class TStringList;

// Raises Exception with a line-numbered message naming `fileName` when the text is malformed.
void ReadSrt(std::string_view fileName, std::string_view bytes, TStringList& lines);
// The same over lines that arrive in chunks (a file read piece by piece); `sizeHint` is the byte
// count expected.
void ReadSrt(std::string_view fileName, ChunkedLineReader& in, size_t sizeHint, TStringList& lines);
void ReadSrt(std::string_view fileName, ChunkedLineReader& in, size_t sizeHint, PhraseTable& phrases);

} // namespace tl
