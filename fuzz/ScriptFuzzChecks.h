#pragma once
// What every script read from outside bytes must satisfy, shared by the reader fuzzers: no
// negative time in any line, no phrase that ends past 32 bits (the writers add start and
// duration), and a script written back (as SRT, and as SSA when it has a header) reads again
// to the same times, as long as its times fit the written forms.
#include "FuzzCheck.h"
#include "platform/Exceptions.h"
#include "platform/TextFile.h"
#include "scripts/Script.h"
#include "scripts/SrtReader.h"
#include "scripts/SsaReader.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace tl::fuzz {

// Hours wrap at 60 in both time texts; below that an SSA text holds hours of any width.
constexpr int64_t kTimeTextLimit = 216000000;

inline void RequireSameTimes(const TSrtScript& a, const TSrtScript& b)
{
    FUZZ_CHECK(a.Count() == b.Count());
    for (int i = 0; i < a.Count(); ++i) {
        FUZZ_CHECK(LineStart(a.Get(i)) == LineStart(b.Get(i)));
        FUZZ_CHECK(LineDuration(a.Get(i)) == LineDuration(b.Get(i)));
    }
}

inline void CheckScript(const TSrtScript& script)
{
    int64_t lastEnd = 0;
    for (const std::string& line : script.Items()) {
        FUZZ_CHECK(line.size() >= kScriptLineFieldsColumn);
        const int32_t start = LineStart(line);
        const int32_t duration = LineDuration(line);
        FUZZ_CHECK(start >= 0 && duration >= 0);
        lastEnd = std::max(lastEnd, int64_t{start} + duration);
    }
    FUZZ_CHECK(lastEnd <= INT32_MAX);
    if (lastEnd < kTimeTextLimit) {
        const auto again = TSrtScript::CreateFromBytes("again.srt", FormatSrtFile(script));
        RequireSameTimes(script, *again);
    }
    if (!script.FHeader.empty() && lastEnd < kTimeTextLimit) {
        const auto again = TSrtScript::CreateFromBytes("again.ssa", FormatSsaFile(script.FHeader, script));
        FUZZ_CHECK(again->FHeader == script.FHeader);
        RequireSameTimes(script, *again);
    }
}

// What a read gave: the lines and header, or the message it was refused with.
struct ReadResult {
    std::vector<std::string> lines;
    std::string header;
    std::string refusal;
    bool operator==(const ReadResult&) const = default;
};

// The file path reads in chunks; fed in small ones it must give what the whole bytes give.
inline ReadResult ReadInChunks(bool srt, std::string_view bytes, size_t chunk)
{
    ChunkedLineReader in([bytes, pos = size_t{0}](char* buffer, size_t capacity) mutable {
        const size_t n = std::min(capacity, bytes.size() - pos);
        std::copy_n(bytes.data() + pos, n, buffer);
        pos += n;
        return n;
    }, chunk);
    TStringList lines;
    ReadResult r;
    try {
        if (srt)
            ReadSrt("fuzz.srt", in, bytes.size(), lines);
        else
            ReadSsa("fuzz.ass", in, bytes.size(), lines, r.header);
    } catch (const Exception& e) {
        return {{}, {}, e.Message()};
    }
    r.lines = lines.Items();
    return r;
}

// Reads `bytes` as SRT or SSA; a refusal with the system's message is a fine outcome.
inline void FuzzRead(bool srt, const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<TSrtScript> script;
    ReadResult whole;
    try {
        script = TSrtScript::CreateFromBytes(srt ? "fuzz.srt" : "fuzz.ass", bytes);
        whole = {script->Items(), script->FHeader, {}};
    } catch (const Exception& e) {
        whole.refusal = e.Message();
    }
    FUZZ_CHECK(ReadInChunks(srt, bytes, 1 + size % 7) == whole);
    if (script)
        CheckScript(*script);
}

} // namespace tl::fuzz
