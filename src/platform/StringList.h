#pragma once
// The string list the script and file-list classes are built on: byte-string items in order,
// duplicates allowed, sorted and searched with the folding of CompareTextAnsi.
#include <string>
#include <string_view>
#include <vector>

namespace tl {

class TStringList {
public:
    TStringList() = default;
    TStringList(const TStringList&) = default;
    TStringList& operator=(const TStringList&) = default;
    virtual ~TStringList() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    // EStringListError "List index (%d) out of bounds" outside 0..Count()-1.
    const std::string& Get(int index) const;
    const std::string& operator[](int index) const { return Get(index); }
    void Put(int index, std::string s);
    int Add(std::string s);
    void Insert(int index, std::string s);
    void Delete(int index);
    void Clear() { items_.clear(); }
    // Folds as CompareTextAnsi; not stable.
    virtual void Sort();
    // First item equal to `s` under CompareTextAnsi's folding, or -1.
    int IndexOf(std::string_view s) const;
    // Replaces the items by the lines of `text` (SplitLines).
    void SetText(std::string_view text);
    // Items joined with `lineBreak` after each one.
    std::string Text(std::string_view lineBreak = "\n") const;

    const std::vector<std::string>& Items() const { return items_; }
    std::vector<std::string>& Items() { return items_; }

private:
    std::vector<std::string> items_;
};

[[noreturn]] void RaiseListIndexError(int index);

// The order the string list's sort gives `items` in, as a permutation (stable, so equal items
// keep their order).
std::vector<size_t> SortedOrder(const std::vector<std::string>& items);

// A string list whose every item carries an object (a file list's record, a folder's subtree).
// Items and objects are only added together and move together, so nothing may add, move or
// drop an item alone: those calls of the base are hidden.
template <typename Object>
class TObjectStringList : public TStringList {
public:
    // EStringListError "List index (%d) out of bounds" outside 0..Count()-1.
    const Object& Objects(int index) const
    {
        if (index < 0 || index >= Count())
            RaiseListIndexError(index);
        return objects_[static_cast<size_t>(index)];
    }
    const std::vector<std::string>& Items() const { return TStringList::Items(); }

    // The string list's own sort, carrying each object with its item.
    void Sort() override
    {
        const std::vector<size_t> order = SortedOrder(TStringList::Items());
        Permute(TStringList::Items(), order);
        Permute(objects_, order);
    }

protected:
    void AddObject(std::string s, Object object)
    {
        TStringList::Add(std::move(s));
        objects_.push_back(std::move(object));
    }
    // Item strings may be rewritten in place (never added or dropped).
    std::vector<std::string>& ItemStrings() { return TStringList::Items(); }

private:
    using TStringList::Add;
    using TStringList::Clear;
    using TStringList::Delete;
    using TStringList::Insert;
    using TStringList::Put;
    using TStringList::SetText;

    template <typename T>
    static void Permute(std::vector<T>& v, const std::vector<size_t>& order)
    {
        std::vector<T> r;
        r.reserve(v.size());
        for (const size_t i : order)
            r.push_back(std::move(v[i]));
        v = std::move(r);
    }

    std::vector<Object> objects_;
};

} // namespace tl
