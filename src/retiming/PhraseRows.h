#pragma once
// The developer window's phrase lists without the widgets: the row text of a phrase, the time a
// row shows, and which rows a selected segment covers in the source and the reference list.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "retiming/SegmentMapping.h"

namespace tl {

class TSrtScript;

// The start as an SRT time text, two blanks, the phrase text exactly as stored.
std::string PhraseRowText(std::string_view line, std::string_view phraseText);

// Sorts the script, then gives one row per line in that order (row i is line i).
std::vector<std::string> SortedPhraseRows(TSrtScript& script);

// The time of a row: SrtTimeToMs of its first 12 bytes (EConvertError when they hold none).
int32_t RowTime(std::string_view row);

// What a segment line covers: its own span [T1, T2) of the source and the reference span
// [R1, R2) of the segment mapping, with the scale at extended precision.
struct SegmentCover {
    int64_t t1 = 0;
    int64_t t2 = 0;
    CoveredSpan reference;
    // Bytes 59 to the end: the source file the segment takes its phrases from.
    std::string_view source;
};

// Every field is read before anything is returned, so a bad one (EConvertError) leaves the
// caller's lists untouched.
SegmentCover CoverOf(std::string_view segmentLine);

// One flag per row: its time lies in [from, to).
std::vector<char> RowsInSpan(const std::vector<std::string>& rows, int64_t from, int64_t to);

} // namespace tl
