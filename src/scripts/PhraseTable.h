#pragma once
// A script read for the build: each phrase a small record (start, duration, a view of its event
// fields) in place of a string of its own. The fields of all phrases lie in a few large blocks
// owned by the table, so a phrase costs its bytes and no allocation.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Memory.h"

namespace tl {

// One phrase: what its internal script line holds, the line being columns 1-20 printed from
// `start` and `duration`, then `fields` (scripts/ScriptLine.h).
struct Phrase {
    int32_t start = 0;
    int32_t duration = 0;
    std::string_view fields;
};

class PhraseTable {
public:
    PhraseTable() = default;
    PhraseTable(const PhraseTable&) = delete;
    PhraseTable& operator=(const PhraseTable&) = delete;

    // Reads the file exactly as TSrtScript::Create does (the same readers, messages and
    // exceptions) into a table; `fields` of every phrase stay valid as long as the table.
    static std::unique_ptr<PhraseTable> Read(const std::string& fileName);

    const std::vector<Phrase>& Phrases() const { return phrases_; }
    // The starts of Phrases() alone, side by side: a segment scans them for its phrases and
    // touches only the records it takes.
    const std::vector<int32_t>& Starts() const { return starts_; }
    // Every start at or after the one before: a segment's phrases are then one run of them.
    bool StartsInOrder() const { return startsInOrder_; }
    // The indexes of Phrases() in the order of their starts, equal starts in file order: for a
    // source out of order that several segments take from.
    std::vector<size_t> IndexesByStart() const;
    // Empty for SRT, as TSrtScript::FHeader.
    const std::string& Header() const { return header_; }
    std::string& Header() { return header_; }

    // The readers' end: a phrase whose fields are `head` followed by `tail`.
    void Add(int32_t start, int32_t duration, std::string_view head, std::string_view tail);
    void Reserve(size_t phrases)
    {
        phrases_.reserve(phrases_.size() + phrases);
        starts_.reserve(starts_.size() + phrases);
    }

private:
    char* Room(size_t size);

    std::vector<Phrase> phrases_;
    std::vector<int32_t> starts_;
    std::string header_;
    bool startsInOrder_ = true;
    std::vector<LargeBlock> blocks_;
    char* free_ = nullptr;
    size_t room_ = 0;
};

// The indexes of `phrases` in the order that TStringList::Sort gives their internal lines, ties
// included: the records themselves stay where they are, and the writer takes them through it.
// The times decide by value (their zero-padded digits order as the numbers do); the fields are
// compared only on equal times. Where phrases that compare equal differ in bytes (letter case),
// the string list's sort itself is rerun with the same comparison of every pair.
std::vector<size_t> SortedOrder(const std::vector<Phrase>& phrases);

} // namespace tl
