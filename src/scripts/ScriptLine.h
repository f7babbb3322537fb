#pragma once
// The internal script line: start in ms (columns 1-10, "%.10d"), duration in ms (columns 11-20),
// then the event fields in SSA order separated by commas. Sorted as text, lines come in time
// order because the two numbers are zero-padded.
#include <cstdint>
#include <string>
#include <string_view>

namespace tl {

constexpr size_t kScriptLineFieldsColumn = 20; // 0-based offset of the fields

std::string MakeScriptLine(int32_t start, int32_t duration, std::string_view fields);
// Columns 1-20 alone, for callers that append the fields themselves.
void AppendLineTimes(std::string& out, int32_t start, int32_t duration);

// Both read by the run-time text-to-integer rule (EConvertError when no integer).
int32_t LineStart(std::string_view line);
int32_t LineDuration(std::string_view line);
// Column 21 to the end; empty for a line shorter than that.
std::string_view LineFields(std::string_view line);
// The places of the first commas of a line or of its fields, as many as there are up to the
// ninth (the one before the text, which may hold commas itself); their count is returned.
constexpr int kEventFieldCommas = 9;
int EventFieldCommas(std::string_view fields, size_t (&at)[kEventFieldCommas]);
// Everything after the ninth comma of the line; empty when it has fewer.
std::string_view PhraseTextOf(std::string_view line);

} // namespace tl
