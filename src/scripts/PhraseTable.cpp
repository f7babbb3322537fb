#include "scripts/PhraseTable.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <utility>

#include "platform/Memory.h"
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
        blocks_.push_back(AllocateLargeBlock(block));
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
    if (!starts_.empty() && start < starts_.back())
        startsInOrder_ = false;
    starts_.push_back(start);
}

namespace {

// The comparison of the string list's sort on ten-digit times: by value, the fields on ties.
bool TimesThenFields(const Phrase& a, const Phrase& b)
{
    if (a.start != b.start)
        return a.start < b.start;
    if (a.duration != b.duration)
        return a.duration < b.duration;
    return CompareTextAnsi(a.fields, b.fields) < 0;
}

// Phrases that compare equal and yet differ in bytes (letter case only) come out in whatever
// order the string list's sort leaves them; phrases equal in bytes may come in any order.
bool SameBytes(const Phrase& a, const Phrase& b)
{
    return a.start == b.start && a.duration == b.duration && a.fields == b.fields;
}

// In order, and no two phrases whose order is the sort's own choice: then that order is the
// only one the sort can give.
bool InTheOnlyOrder(const std::vector<Phrase>& phrases)
{
    for (size_t i = 1; i < phrases.size(); ++i)
        if (TimesThenFields(phrases[i], phrases[i - 1])
            || (!TimesThenFields(phrases[i - 1], phrases[i]) && !SameBytes(phrases[i - 1], phrases[i])))
            return false;
    return true;
}

// Start and duration as one number that orders as the pair does, in as few bits as the phrases
// need: the start above, the duration below, each less its least value.
struct TimesKey {
    int32_t minStart = 0;
    int32_t minDuration = 0;
    int durationBits = 0;
    int bits = 0;

    explicit TimesKey(const std::vector<Phrase>& phrases)
    {
        const auto [minS, maxS] = std::minmax_element(
            phrases.begin(), phrases.end(), [](const Phrase& a, const Phrase& b) { return a.start < b.start; });
        const auto [minD, maxD] = std::minmax_element(
            phrases.begin(), phrases.end(), [](const Phrase& a, const Phrase& b) { return a.duration < b.duration; });
        minStart = minS->start;
        minDuration = minD->duration;
        durationBits = std::bit_width(static_cast<uint32_t>(maxD->duration - minD->duration));
        bits = std::bit_width(static_cast<uint32_t>(maxS->start - minS->start)) + durationBits;
    }
    uint64_t operator()(const Phrase& p) const
    {
        return uint64_t{static_cast<uint32_t>(p.start - minStart)} << durationBits
               | static_cast<uint32_t>(p.duration - minDuration);
    }
};

// Least significant digit first, each pass stable: values that agree in `bits` bits above
// `low` keep their order, here the order of their indexes.
void RadixSort(std::vector<size_t>& values, int low, int bits)
{
    if (bits <= 0)
        return;
    const int passes = (bits + 10) / 11;
    const int width = (bits + passes - 1) / passes;
    const uint64_t mask = (uint64_t{1} << width) - 1;
    std::vector<size_t> spare(values.size());
    std::vector<size_t> counts(size_t{1} << width);
    for (int shift = low; shift < low + bits; shift += width) {
        std::fill(counts.begin(), counts.end(), 0);
        for (const uint64_t v : values)
            ++counts[(v >> shift) & mask];
        // One digit for all: the pass would move nothing.
        if (counts[(values[0] >> shift) & mask] == values.size())
            continue;
        size_t at = 0;
        for (size_t& c : counts)
            at += std::exchange(c, at);
        for (const uint64_t v : values)
            spare[counts[(v >> shift) & mask]++] = v;
        values.swap(spare);
    }
}

// Keys with their indexes below them (key << indexBits | index), sorted by the key bits alone in
// a few linear passes; equal keys keep the order of their indexes.
struct PackedKeys {
    static_assert(sizeof(size_t) >= sizeof(uint64_t), "a packed key is 64 bits");
    std::vector<size_t> values;
    int indexBits = 0;

    uint64_t Key(size_t v) const { return v >> indexBits; }
    size_t Index(size_t v) const { return v & ((size_t{1} << indexBits) - 1); }
    // Each value gives way to its index, in place.
    std::vector<size_t> Indexes() &&
    {
        for (size_t& v : values)
            v = Index(v);
        return std::move(values);
    }
};

// False, with nothing made, where a key of `keyBits` bits and an index do not fit 64 bits.
template <class KeyOf>
bool SortPacked(size_t count, int keyBits, KeyOf keyOf, PackedKeys& packed)
{
    packed.indexBits = std::max(1, static_cast<int>(std::bit_width(count - 1)));
    if (keyBits + packed.indexBits > 64)
        return false;
    packed.values.resize(count);
    for (size_t i = 0; i < count; ++i)
        packed.values[i] = keyOf(i) << packed.indexBits | i;
    RadixSort(packed.values, packed.indexBits, keyBits);
    return true;
}

std::vector<size_t> FileOrder(size_t count)
{
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    return order;
}

// Runs of keys with equal times put in the order of their fields. False where two phrases
// compare equal and yet differ in bytes: their order is then the full sort's to give.
template <class Keys, class TimesOf, class IndexOf>
bool FieldsDecideTies(const std::vector<Phrase>& phrases, Keys& keys, TimesOf timesOf, IndexOf indexOf)
{
    const auto byFields = [&](const auto& a, const auto& b) {
        return CompareTextAnsi(phrases[indexOf(a)].fields, phrases[indexOf(b)].fields) < 0;
    };
    for (size_t run = 0; run < keys.size();) {
        size_t end = run + 1;
        while (end < keys.size() && timesOf(keys[end]) == timesOf(keys[run]))
            ++end;
        if (end - run > 1) {
            std::sort(keys.begin() + static_cast<ptrdiff_t>(run), keys.begin() + static_cast<ptrdiff_t>(end), byFields);
            for (size_t i = run + 1; i < end; ++i)
                if (!byFields(keys[i - 1], keys[i]) && phrases[indexOf(keys[i - 1])].fields != phrases[indexOf(keys[i])].fields)
                    return false;
        }
        run = end;
    }
    return true;
}

// Sorts small keys in place of the records. False where the result could differ from the full
// sort's.
bool OrderByKeys(const std::vector<Phrase>& phrases, std::vector<size_t>& order)
{
    const TimesKey times(phrases);
    PackedKeys packed;
    if (SortPacked(phrases.size(), times.bits, [&](size_t i) { return times(phrases[i]); }, packed)) {
        if (!FieldsDecideTies(
                phrases, packed.values, [&](size_t v) { return packed.Key(v); }, [&](size_t v) { return packed.Index(v); }))
            return false;
        order = std::move(packed).Indexes();
        return true;
    }
    // Times and index cannot share 64 bits: the indexes sorted by the times alone.
    order = FileOrder(phrases.size());
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t i, size_t j) { return times(phrases[i]) < times(phrases[j]); });
    return FieldsDecideTies(
        phrases, order, [&](size_t i) { return times(phrases[i]); }, [](size_t i) { return i; });
}

} // namespace

std::vector<size_t> PhraseTable::IndexesByStart() const
{
    if (starts_.empty())
        return {};
    const auto range = std::minmax_element(starts_.begin(), starts_.end());
    const int32_t minStart = *range.first;
    PackedKeys packed;
    if (SortPacked(
            starts_.size(), std::bit_width(static_cast<uint32_t>(*range.second - minStart)),
            [&](size_t i) { return uint64_t{static_cast<uint32_t>(starts_[i] - minStart)}; }, packed))
        return std::move(packed).Indexes();
    std::vector<size_t> order = FileOrder(starts_.size());
    std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) { return starts_[i] < starts_[j]; });
    return order;
}

std::vector<size_t> SortedOrder(const std::vector<Phrase>& phrases)
{
    const bool tenDigits = std::all_of(phrases.begin(), phrases.end(), TenDigitTimes);
    if (tenDigits) {
        // Most outputs are in order already (one source in time order, segments in time order).
        if (InTheOnlyOrder(phrases))
            return FileOrder(phrases.size());
        std::vector<size_t> order;
        if (OrderByKeys(phrases, order))
            return order;
    }
    // The full sort, for the rare phrases that tie but for letter case, and for negative times.
    // Sorting the indexes makes the very moves that sorting the records would make.
    std::vector<size_t> order = FileOrder(phrases.size());
    std::sort(order.begin(), order.end(), [&phrases, tenDigits](size_t i, size_t j) {
        const Phrase& a = phrases[i];
        const Phrase& b = phrases[j];
        if (tenDigits || (TenDigitTimes(a) && TenDigitTimes(b)))
            return TimesThenFields(a, b);
        return CompareTextAnsi(LineOf(a), LineOf(b)) < 0;
    });
    return order;
}

} // namespace tl
