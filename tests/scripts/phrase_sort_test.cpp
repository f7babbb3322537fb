// The sort of phrase records must leave them in the order the string list's sort gives their
// internal lines, whichever way it takes: the check for an order already sorted, the keys packed
// with their index, the wider keys, and the full sort for ties in letter case.
#include "scripts/PhraseTable.h"

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/StringList.h"
#include "scripts/ScriptLine.h"

namespace tl {
namespace {

std::vector<std::string> LinesOf(const std::vector<Phrase>& phrases)
{
    std::vector<std::string> lines;
    for (const Phrase& p : phrases)
        lines.push_back(MakeScriptLine(p.start, p.duration, p.fields));
    return lines;
}

TEST(PhraseSort, GivesTheStringListsOrder)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    static const std::string kFields[] = {",,,,,,,,,same", ",,,,,,,,,other", ",,,,,,,,,Other", ",,,,,,,,,\xE0\xE1",
                                          ",,,,,,,,,\xC0\xC1"};
    struct Case {
        const char* name;
        int32_t startSpan, durationSpan;
        int fieldKinds; // how many of kFields the phrases take: 2 and fewer never tie in letter case
        bool sorted;
    };
    const Case cases[] = {
        {"narrow times, in order", 5000, 3, 1, true},
        {"narrow times, shuffled", 5000, 3, 2, false},
        {"one time for all", 1, 1, 2, false},
        {"ties in letter case", 50, 2, 5, false},
        // Times and index cannot share 64 bits: the keys keep them apart.
        {"times across the whole range", kMax, kMax, 2, false},
        {"whole range, ties in letter case", kMax, kMax, 5, false},
    };
    std::mt19937 random(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Phrase> phrases;
        for (int i = 0; i < 3000; ++i) {
            // The ends of each span are always among the times.
            const int32_t start = i == 0 ? 0 : i == 1 ? c.startSpan - 1 : static_cast<int32_t>(random() % c.startSpan);
            const int32_t duration = i == 0 ? 0 : i == 1 ? c.durationSpan - 1 : static_cast<int32_t>(random() % c.durationSpan);
            phrases.push_back({start, duration, kFields[random() % c.fieldKinds]});
        }
        if (c.sorted)
            std::sort(phrases.begin(), phrases.end(),
                      [](const Phrase& a, const Phrase& b) { return a.start < b.start || (a.start == b.start && a.duration < b.duration); });
        TStringList expected;
        for (std::string& line : LinesOf(phrases))
            expected.Add(std::move(line));
        expected.Sort();
        std::vector<Phrase> sorted;
        for (const size_t i : SortedOrder(phrases))
            sorted.push_back(phrases[i]);
        EXPECT_EQ(LinesOf(sorted), expected.Items());
    }
}

} // namespace
} // namespace tl
