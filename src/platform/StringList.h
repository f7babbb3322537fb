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

} // namespace tl
