#pragma once
// Reading a script file, shared by the two forms a script is read into: the string list of
// internal lines (TSrtScript) and the table of phrase records (PhraseTable).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Exceptions.h"
#include "platform/StringList.h"
#include "platform/TextFile.h"
#include "scripts/ReadErrors.h"
#include "scripts/ScriptLine.h"
#include "scripts/SrtReader.h"
#include "scripts/SsaReader.h"

namespace tl {

enum class ScriptFormat { Srt, Ssa };

// A script file is read in pieces of this size: as fast as larger ones, and small beside the
// phrases.
constexpr size_t kScriptReadChunk = size_t{256} << 10;

// Chosen by the extension alone, never by the content; the unsupported-format Exception else.
ScriptFormat FormatOf(const std::string& fileName);

// Where the readers put the phrases of a string list: one internal line each.
struct ScriptLineSink {
    TStringList& lines;

    void Add(int32_t start, int32_t duration, std::string_view head, std::string_view tail)
    {
        std::string item;
        item.reserve(kScriptLineFieldsColumn + head.size() + tail.size());
        AppendLineTimes(item, start, duration);
        item += head;
        item += tail;
        lines.Add(std::move(item));
    }
    void Reserve(size_t phrases) { lines.Items().reserve(lines.Items().size() + phrases); }
};

// Opens the file and reads it piece by piece with the reader its extension picks, so a large
// file is never held whole beside its phrases. `Lines` is TStringList or PhraseTable.
template <class Lines>
void ReadScriptFile(const std::string& fileName, Lines& lines, std::string& header)
{
    const ScriptFormat format = FormatOf(fileName); // before the file is opened
    std::unique_ptr<FileChunks> file;
    try {
        file = std::make_unique<FileChunks>(fileName);
    } catch (const EInOutError& e) {
        throw Exception(OpenFailedMessage(fileName, e.Message()));
    }
    ChunkedLineReader in([&](char* buffer, size_t capacity) { return file->Read(buffer, capacity); },
                         kScriptReadChunk);
    try {
        if (format == ScriptFormat::Srt)
            ReadSrt(fileName, in, file->Size(), lines);
        else
            ReadSsa(fileName, in, file->Size(), lines, header);
    } catch (const EInOutError& e) {
        // A file without end (or one that grew past the limit) is refused as too large to
        // open, as one that says so at once is; other read failures pass as they are.
        if (file->PastLimit())
            throw Exception(OpenFailedMessage(fileName, e.Message()));
        throw;
    }
}

} // namespace tl
