#pragma once
// Reads the bytes of an SSA or ASS file: the header up to the Format line of [Events], and one
// internal script line per event, in file order.
#include <string>
#include <string_view>

namespace tl {

class ChunkedLineReader;
class PhraseTable;
class TStringList;

// Raises Exception with a message naming `fileName` (and the line, for a bad event);
// an event time that is no integer raises EConvertError unchanged.
void ReadSsa(std::string_view fileName, std::string_view bytes, TStringList& lines,
             std::string& header);
// The same over lines that arrive in chunks; `sizeHint` is the byte count expected.
void ReadSsa(std::string_view fileName, ChunkedLineReader& in, size_t sizeHint, TStringList& lines,
             std::string& header);
void ReadSsa(std::string_view fileName, ChunkedLineReader& in, size_t sizeHint, PhraseTable& phrases,
             std::string& header);

} // namespace tl
