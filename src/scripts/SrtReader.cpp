#include "scripts/SrtReader.h"

#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/StringList.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "platform/Utf8.h"
#include "scripts/PhraseTable.h"
#include "scripts/ReadErrors.h"
#include "scripts/ScriptFile.h"
#include "scripts/ScriptLine.h"
#include "scripts/TimeText.h"

namespace tl {
namespace {

constexpr std::string_view kSrtFieldCommas = ",,,,,,,,,";
constexpr size_t kEndTimeColumn = 17; // 0-based: "HH:MM:SS,mmm --> " comes before it
// No phrase takes fewer bytes (a number, a timing line of two time texts, one byte of text), so
// a reservation by this bound stays near the need.
constexpr size_t kShortestPhrase = 32;

// A view from `in` is used up before the next call on `in`, which may move its bytes.
template <class Lines, class Sink>
void ReadSrtLines(std::string_view fileName, Lines& in, Sink&& lines)
{
    int n = 0;
    std::string text;
    while (!in.AtEnd()) {
        std::string_view line;
        do {
            line = Trim(in.ReadLine());
            ++n;
        } while (line.empty() && !in.AtEnd());
        if (line.empty())
            break;

        int32_t number; // its value is not used: numbers may skip or repeat
        if (!TryPlainDigits(line, number) && !TryStrToInt(line, number))
            throw Exception(SrtPhraseNumberMessage(fileName, n, line));

        ++n;
        if (in.AtEnd())
            throw Exception(SrtMissingTimingMessage(fileName, n));
        const std::string_view timing = in.ReadLine();
        const std::string_view endText =
            timing.size() > kEndTimeColumn ? timing.substr(kEndTimeColumn) : std::string_view();
        int32_t start, end;
        if (!TrySrtTimeToMs(timing, start) || !TrySrtTimeToMs(endText, end) || start < 0)
            throw Exception(SrtTimeFormatMessage(fileName, n));
        if (end < start)
            throw Exception(SrtEndBeforeStartMessage(fileName, n));
        if (in.AtEnd())
            throw Exception(SrtMissingBodyMessage(fileName, n));

        text.clear();
        do {
            line = Trim(in.ReadLine());
            ++n;
            if (line.empty())
                break;
            if (!text.empty())
                text += "\r\n";
            text += line;
        } while (!in.AtEnd());

        lines.Add(start, end - start, kSrtFieldCommas, text);
    }
}

// One reservation spares the list's regrowth; untouched room costs no resident memory.
template <class Sink>
void ReadSrtChunks(std::string_view fileName, ChunkedLineReader& in, size_t sizeHint, Sink&& lines)
{
    lines.Reserve(sizeHint / kShortestPhrase);
    in.SkipPrefix(kUtf8Bom);
    ReadSrtLines(fileName, in, lines);
}

} // namespace

// Many editors start SRT files with the UTF-8 mark; it is not part of the first line.
void ReadSrt(std::string_view fileName, std::string_view bytes, TStringList& lines)
{
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        bytes.remove_prefix(kUtf8Bom.size());
    LineReader in(bytes);
    ReadSrtLines(fileName, in, ScriptLineSink{lines});
}

void ReadSrt(std::string_view fileName, ChunkedLineReader& in, size_t sizeHint, TStringList& lines)
{
    ReadSrtChunks(fileName, in, sizeHint, ScriptLineSink{lines});
}

void ReadSrt(std::string_view fileName, ChunkedLineReader& in, size_t sizeHint, PhraseTable& phrases)
{
    ReadSrtChunks(fileName, in, sizeHint, phrases);
}

} // namespace tl
