/*
 * Carries out the string list's index-checked access, its folding sort and search, and its
 * conversion to and from line text. Every checked access raises EStringListError through
 * RaiseListIndexError. SortedOrder yields the stable permutation that the object list applies to
 * items and objects alike.
 */
#include "platform/StringList.h"

#include <algorithm>
#include <numeric>

#include "platform/Exceptions.h"
#include "platform/Numbers.h"
#include "platform/Strings.h"

namespace tl {

void RaiseListIndexError(int index)
{
    throw EStringListError("List index (" + IntToStr(index) + ") out of bounds");
}

const std::string& TStringList::Get(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return items_[static_cast<size_t>(index)];
}

void TStringList::Put(int index, std::string s)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    items_[static_cast<size_t>(index)] = std::move(s);
}

int TStringList::Add(std::string s)
{
    items_.push_back(std::move(s));
    // The new item's index, always the last.
    return Count() - 1;
}

void TStringList::Insert(int index, std::string s)
{
    // Unlike Get, Put and Delete, Insert accepts Count() itself, which appends.
    if (index < 0 || index > Count())
        RaiseListIndexError(index);
    items_.insert(items_.begin() + index, std::move(s));
}

void TStringList::Delete(int index)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    items_.erase(items_.begin() + index);
}

std::vector<size_t> SortedOrder(const std::vector<std::string>& items)
{
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorting indices stably keeps equal folded items in their first order; Sort below uses
    // std::sort, so for items such as "a" and "A" the two orders can differ.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return CompareTextAnsi(items[a], items[b]) < 0;
    });
    return order;
}

void TStringList::Sort()
{
    if (items_.size() < 2)
        return;
    std::sort(items_.begin(), items_.end(),
              [](const std::string& a, const std::string& b) { return CompareTextAnsi(a, b) < 0; });
}

// A linear scan: the first of several equal items wins.
int TStringList::IndexOf(std::string_view s) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (CompareTextAnsi(items_[i], s) == 0)
            return static_cast<int>(i);
    return -1;
}

void TStringList::SetText(std::string_view text) { items_ = SplitLines(text); }

// The break follows every item, the last included: items "a" and "b" give "a\nb\n", an empty list
// gives "".
std::string TStringList::Text(std::string_view lineBreak) const
{
    std::string r;
    for (const std::string& s : items_) {
        r += s;
        r += lineBreak;
    }
    return r;
}

} // namespace tl
