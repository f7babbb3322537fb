#include "scripts/SsaReader.h"

#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/StringList.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "scripts/PhraseTable.h"
#include "scripts/ReadErrors.h"
#include "scripts/ScriptFile.h"
#include "scripts/ScriptLine.h"
#include "scripts/TimeText.h"

#include <algorithm>

namespace tl {
namespace {

// No real event line is shorter, so a reservation by this bound stays near the need.
constexpr size_t kShortestEvent = 48;

bool IsSectionHeading(std::string_view trimmed)
{
    return !trimmed.empty() && trimmed.front() == '[' && trimmed.back() == ']';
}

// A view from `in` is used up before the next call on `in`, which may move its bytes.
template <class Lines, class Sink>
void ReadSsaLines(std::string_view fileName, Lines& in, Sink& lines, std::string& header)
{
    header.clear();
    if (in.AtEnd())
        return;

    int n = 0;
    // The header is kept byte for byte, whatever sections it holds.
    for (;;) {
        const std::string_view line = in.ReadLine();
        ++n;
        header += line;
        header += "\r\n";
        const bool isEvents = SameTextAscii(line, "[Events]");
        if (in.AtEnd())
            throw Exception(SsaNoEventsMessage(fileName));
        if (isEvents)
            break;
    }
    header += in.ReadLine(); // the Format line, taken untested
    ++n;

    while (!in.AtEnd()) {
        const std::string_view line = Trim(in.ReadLine());
        ++n;
        if (line.empty() || line.front() == ';')
            continue;
        // A later section (extradata, fonts) ends the events.
        if (IsSectionHeading(line))
            break;
        int32_t start = 0;
        int32_t end = 0;
        if (!SsaLineTimes(line, start, end) || start < 0 || end < start)
            throw Exception(SsaEventTimeMessage(fileName, n, line));
        lines.Add(start, end - start, line, {});
    }
}

// One reservation spares the list's regrowth; untouched room costs no resident memory.
template <class Sink>
void ReadSsaChunks(std::string_view fileName, ChunkedLineReader& in, size_t sizeHint, Sink&& lines,
                   std::string& header)
{
    lines.Reserve(sizeHint / kShortestEvent);
    ReadSsaLines(fileName, in, lines, header);
}

} // namespace

void ReadSsa(std::string_view fileName, std::string_view bytes, TStringList& lines,
             std::string& header)
{
    const size_t breaks = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    ScriptLineSink sink{lines};
    sink.Reserve(std::min(breaks, bytes.size() / kShortestEvent));
    LineReader in(bytes);
    ReadSsaLines(fileName, in, sink, header);
}

void ReadSsa(std::string_view fileName, ChunkedLineReader& in, size_t sizeHint, TStringList& lines,
             std::string& header)
{
    ReadSsaChunks(fileName, in, sizeHint, ScriptLineSink{lines}, header);
}

void ReadSsa(std::string_view fileName, ChunkedLineReader& in, size_t sizeHint, PhraseTable& phrases,
             std::string& header)
{
    ReadSsaChunks(fileName, in, sizeHint, phrases, header);
}

} // namespace tl
