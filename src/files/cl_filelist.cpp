#include "files/cl_filelist.h"

#include <algorithm>
#include <numeric>

#include "files/FolderScan.h"
#include "platform/FileNames.h"
#include "platform/Strings.h"

namespace tl {

namespace {

std::string TimeKey(int32_t time)
{
    static const char digits[] = "0123456789ABCDEF";
    const auto v = static_cast<uint32_t>(time);
    std::string key(8, '0');
    for (int i = 0; i < 8; ++i)
        key[static_cast<size_t>(i)] = digits[(v >> (28 - 4 * i)) & 0xF];
    return key;
}

// The order the string list's own sort gives, as a permutation of `keys`.
std::vector<size_t> SortedOrder(const std::vector<std::string>& keys)
{
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return CompareTextAnsi(keys[a], keys[b]) < 0; });
    return order;
}

template <typename T>
std::vector<T> Permuted(std::vector<T>& v, const std::vector<size_t>& order)
{
    std::vector<T> r;
    r.reserve(v.size());
    for (size_t i : order)
        r.push_back(std::move(v[i]));
    return r;
}

} // namespace

TFileList TFileList::Create(std::string_view mask)
{
    TFileList list;
    list.AddMask(mask);
    list.SortByDate();
    return list;
}

TFileList TFileList::CreateMulti(const std::vector<std::string>& masks)
{
    TFileList list;
    for (const std::string& mask : masks)
        list.AddMask(mask);
    list.SortByDate();
    return list;
}

void TFileList::AddMask(std::string_view mask)
{
    const std::string folderPart = ExtractFilePath(mask);
    for (TSearchEntry& e : ScanFolder(mask, faAnyFile)) {
        TFileRecord rec;
        rec.Time = e.Time;
        rec.Size = e.Size;
        rec.Attr = e.Attr;
        rec.FullName = folderPart + e.Name;
        TStringList::Add(TimeKey(e.Time) + e.Name);
        records_.push_back(std::move(rec));
    }
}

void TFileList::SortByDate()
{
    std::vector<std::string>& items = TStringList::Items();
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = TimeKey(records_[i].Time) + items[i];
    const std::vector<size_t> order = SortedOrder(items);
    items = Permuted(items, order);
    records_ = Permuted(records_, order);
    for (std::string& s : items)
        s.erase(0, 8);
    FSortedByDate = true;
}

const TFileRecord& TFileList::Objects(int i) const
{
    if (i < 0 || i >= Count())
        RaiseListIndexError(i);
    return records_[static_cast<size_t>(i)];
}

TDirectoryList::TDirectoryList(std::string_view path)
{
    const std::string base(path);
    for (const TSearchEntry& e : ScanFolder(base + "*.*", faDirectory)) {
        if (e.Name == "." || e.Name == "..")
            continue;
        auto dir = std::make_unique<TDirectory>(base + e.Name + "\\");
        TStringList::Add(dir->Path);
        dirs_.push_back(std::move(dir));
    }
    Sort();
}

TDirectoryList::~TDirectoryList() = default;

void TDirectoryList::Sort()
{
    std::vector<std::string>& items = TStringList::Items();
    const std::vector<size_t> order = SortedOrder(items);
    items = Permuted(items, order);
    dirs_ = Permuted(dirs_, order);
}

TDirectory& TDirectoryList::GetDirectory(int i) const
{
    if (i < 0 || i >= Count())
        RaiseListIndexError(i);
    return *dirs_[static_cast<size_t>(i)];
}

TDirectory::TDirectory(std::string path)
    : Files(TFileList::Create(path + "*.*")), SubDirs(path), Path(std::move(path))
{
}

} // namespace tl
