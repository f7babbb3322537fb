#include "scripts/PhraseTable.h"

#include <algorithm>
#include <cstring>

#include "platform/Strings.h"
#include "scripts/ScriptFile.h"
#include "scripts/ScriptLine.h"

namespace tl {
namespace {

// Large enough that a block costs one allocation per some ten thousand phrases; a block's
// unwritten end is never touched, so it takes no memory.
constexpr size_t kBlockSize = size_t{4} << 20;

// Only a negative time lacks the ten digits; such a line is compared as the text it would be.
bool TenDigitTimes(const Phrase& p) { return p.start >= 0 && p.duration >= 0; }

std::string LineOf(const Phrase& p) { return MakeScriptLine(p.start, p.duration, p.fields); }

} // namespace

std::unique_ptr<PhraseTable> PhraseTable::Read(const std::string& fileName)
{
    auto table = std::make_unique<PhraseTable>();
    ReadScriptFile(fileName, *table, table->header_);
    return table;
}

char* PhraseTable::Room(size_t size)
{
    if (size > room_) {
        const size_t block = std::max(kBlockSize, size);
        blocks_.push_back(std::unique_ptr<char[]>(new char[block]));
        free_ = blocks_.back().get();
        room_ = block;
    }
    char* const at = free_;
    free_ += size;
    room_ -= size;
    return at;
}

void PhraseTable::Add(int32_t start, int32_t duration, std::string_view head, std::string_view tail)
{
    const size_t size = head.size() + tail.size();
    char* const at = size == 0 ? nullptr : Room(size);
    if (!head.empty())
        std::memcpy(at, head.data(), head.size());
    if (!tail.empty())
        std::memcpy(at + head.size(), tail.data(), tail.size());
    phrases_.push_back({start, duration, std::string_view(at, size)});
}

void SortPhrases(std::vector<Phrase>& phrases)
{
    if (phrases.size() < 2)
        return;
    std::sort(phrases.begin(), phrases.end(), [](const Phrase& a, const Phrase& b) {
        if (!TenDigitTimes(a) || !TenDigitTimes(b))
            return CompareTextAnsi(LineOf(a), LineOf(b)) < 0;
        if (a.start != b.start)
            return a.start < b.start;
        if (a.duration != b.duration)
            return a.duration < b.duration;
        return CompareTextAnsi(a.fields, b.fields) < 0;
    });
}

} // namespace tl
