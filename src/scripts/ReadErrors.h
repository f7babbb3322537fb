#pragma once
// The messages of a subtitle file that cannot be read, each the final user text.
#include <string>
#include <string_view>

namespace tl {

std::string UnsupportedFormatMessage(std::string_view fileName);
std::string OpenFailedMessage(std::string_view fileName, std::string_view reason);

// SRT reader: the file name, then LF CR, then the line's own text.
std::string SrtPhraseNumberMessage(std::string_view fileName, int line, std::string_view found);
std::string SrtMissingTimingMessage(std::string_view fileName, int line);
std::string SrtTimeFormatMessage(std::string_view fileName, int line);
std::string SrtMissingBodyMessage(std::string_view fileName, int line);
std::string SrtEndBeforeStartMessage(std::string_view fileName, int line);

// SSA reader: "Файл <name>", then CR LF.
std::string SsaNoEventsMessage(std::string_view fileName);
std::string SsaEventTimeMessage(std::string_view fileName, int line, std::string_view event);

} // namespace tl
