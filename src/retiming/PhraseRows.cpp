/*
 * Builds the developer window's phrase rows from a script and tells which rows a segment covers.
 */
#include "retiming/PhraseRows.h"

#include "platform/Strings.h"
#include "retiming/SegmentLine.h"
#include "scripts/Script.h"
#include "scripts/ScriptLine.h"

namespace tl {

std::string PhraseRowText(std::string_view line, std::string_view phraseText)
{
    std::string row;
    // 12 bytes of time text plus the two blanks.
    row.reserve(14 + phraseText.size());
    AppendSrtTime(row, LineStart(line));
    row += "  ";
    row += phraseText;
    return row;
}

std::vector<std::string> SortedPhraseRows(TSrtScript& script)
{
    // Sorted first, so row indices match the script's lines after this call.
    script.Sort();
    std::vector<std::string> rows;
    rows.reserve(static_cast<size_t>(script.Count()));
    for (int i = 0; i < script.Count(); ++i) {
        const std::string_view line = script.Get(i);
        rows.push_back(PhraseRowText(line, PhraseTextOf(line))); // PhraseText without its copy
    }
    return rows;
}

// Columns 1-12 hold the start-time text that PhraseRowText puts first.
int32_t RowTime(std::string_view row) { return SrtTimeToMs(Columns(row, 1, 12)); }

SegmentCover CoverOf(std::string_view segmentLine)
{
    const SegmentValues v = ReadSegmentValues(segmentLine);
    SegmentCover cover;
    cover.t1 = v.t1;
    cover.t2 = v.t2;
    cover.reference = CoveredReferenceSpan(v.t1, v.t2, v.shift, v.scale);
    // A view into segmentLine, valid only while the caller's line lives.
    cover.source = SegmentSource(segmentLine);
    return cover;
}

std::vector<char> RowsInSpan(const std::vector<std::string>& rows, int64_t from, int64_t to)
{
    std::vector<char> in(rows.size(), 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int64_t t = RowTime(rows[i]);
        // The span is half-open: with [1000, 2000), rows at 1000 and 2000 give flags 1 and 0.
        in[i] = from <= t && t < to;
    }
    return in;
}

} // namespace tl
