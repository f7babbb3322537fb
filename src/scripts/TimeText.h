#pragma once
// Time texts of subtitle files. All times are integer milliseconds.
#include <cstdint>
#include <string>
#include <string_view>

namespace tl {

// "HH:MM:SS,mmm"; hours wrap at 60; a negative value gives negative fields ("00:00:-01,-500").
std::string MsToSrtTime(int32_t ms);
// Appending takes wide values: a writer adds start and duration past 32 bits.
void AppendSrtTime(std::string& out, int64_t ms);

// The most either form of any time takes ("-59:-59:-59,-999").
constexpr size_t kTimeTextRoom = 16;
// The same texts written at `at`, which has room for kTimeTextRoom bytes; the end is returned.
char* PutSrtTime(char* at, int64_t ms);
char* PutSsaTime(char* at, int64_t ms);

// Fixed columns: hours 1-2, minutes 4-5, seconds 7-8, milliseconds 10-12; the separators are
// not looked at and no field is range-checked. A field that is no integer raises EConvertError.
int32_t SrtTimeToMs(std::string_view text);
// The same, false in place of the error.
bool TrySrtTimeToMs(std::string_view text, int32_t& ms);

// "H:MM:SS.cc", rounded to the nearest hundredth (a half goes up); hours wrap at 60. The writer
// puts the same text straight into its output through PutSsaTime.
std::string MsToSsaTime(int32_t ms);
void AppendSsaTime(std::string& out, int64_t ms);

// Hours are the digits before the first ":", any number of them; minutes, seconds and
// hundredths follow that colon at the columns they have after a one-digit hour ("H:MM:SS.cc"),
// and what follows is not looked at. A text that does not start with two or more digits and a
// ":" is read at fixed columns: hours 1, minutes 3-4, seconds 6-7, hundredths 9-10.
// EConvertError as above, and for a time past 32 bits.
int32_t SsaTimeToMs(std::string_view text);

// Start (after the first comma) and end (after the second comma) of an SSA event line, each
// read as above from the text that follows; 0 when the line lacks that comma.
int32_t SsaLineStart(std::string_view line);
int32_t SsaLineEnd(std::string_view line);
// Both at once, the two commas found in one search: false, with neither read, when the line
// has fewer than two commas. The SSA reader takes its events' times so.
bool SsaLineTimes(std::string_view line, int32_t& start, int32_t& end);

} // namespace tl
