#pragma once
// The text of SRT and SSA files written from internal script lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

class TStringList;
struct Phrase;

// An SSA event line from the fields part of an internal line with the given times: the two
// time fields are replaced, an empty line type becomes "Dialogue: Marked=0", an empty style
// "Default", a margin not four characters long "0000"; line breaks in the text become "\N".
std::string MakeSsaDialogue(std::string_view fields, int32_t start, int32_t end);
void AppendSsaDialogue(std::string& out, std::string_view fields, int64_t start, int64_t end);

// A phrase text as SRT text: "\n" and "\N" become CR LF, the bold and italic tags go, and no
// line of the result is blank, since the SRT reader would end the phrase there.
std::string SsaTextToSrt(std::string_view text);
void AppendSsaTextAsSrt(std::string& out, std::string_view text);

// Whole file contents; every line ends with LF.
std::string FormatSrtFile(const TStringList& lines);
std::string FormatSsaFile(std::string_view header, const TStringList& lines);

// The name a script of this header is saved under: the extension .srt when it is empty,
// .ssa when not.
std::string ScriptFileName(std::string_view fileName, std::string_view header);
// The same where only whether there will be a header is known.
std::string ScriptFileNameWithHeader(std::string_view fileName, bool hasHeader);
// Replaces the file `path` atomically by that text (SRT when `header` is empty, SSA with it),
// written in large pieces as it is made. A link at `path` is itself replaced by the file; what
// it points at is left untouched. EInOutError with the system's text on failure.
void WriteScriptFile(const std::string& path, std::string_view header, const TStringList& lines);
// The phrases in `order` (indexes into `phrases`).
void WriteScriptFile(const std::string& path, std::string_view header, const std::vector<Phrase>& phrases,
                     const std::vector<size_t>& order);

} // namespace tl
