#pragma once
// The text of SRT and SSA files written from internal script lines.
#include <cstdint>
#include <string>
#include <string_view>

namespace tl {

class TStringList;

// An SSA event line from the fields part of an internal line with the given times: the two
// time fields are replaced, an empty line type becomes "Dialogue: Marked=0", an empty style
// "Default", a margin not four characters long "0000"; line breaks in the text become "\N".
std::string MakeSsaDialogue(std::string_view fields, int32_t start, int32_t end);
void AppendSsaDialogue(std::string& out, std::string_view fields, int64_t start, int64_t end);

// A phrase text as SRT text: "\n" and "\N" become CR LF, the bold and italic tags go, and no
// line of the result is blank, since the SRT reader would end the phrase there.
std::string SsaTextToSrt(std::string_view text);

// Whole file contents; every line ends with LF.
std::string FormatSrtFile(const TStringList& lines);
std::string FormatSsaFile(std::string_view header, const TStringList& lines);

} // namespace tl
