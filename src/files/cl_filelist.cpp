/*
 * Builds folder listings. TFileList collects the scan entries of one or more masks as records
 * keyed by a fixed-width time and the name, then orders them by date. TDirectory builds a listing
 * for its own path; its TDirectoryList member creates a TDirectory for each sub-entry, so
 * constructing the top directory scans the whole tree beneath it.
 */
#include "files/cl_filelist.h"

#include "files/FolderScan.h"
#include "platform/FileNames.h"
#include "platform/Strings.h"

namespace tl {

namespace {

// Eight upper-case hex digits, most significant first, taken from the time as unsigned, so that
// string order matches unsigned numeric order. For example, -1 becomes "FFFFFFFF".
std::string TimeKey(int32_t time)
{
    static const char digits[] = "0123456789ABCDEF";
    const auto v = static_cast<uint32_t>(time);
    std::string key(8, '0');
    for (int i = 0; i < 8; ++i)
        key[static_cast<size_t>(i)] = digits[(v >> (28 - 4 * i)) & 0xF];
    return key;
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
    const std::string folderPart = FolderPartOf(mask);
    for (TSearchEntry& e : ScanFolder(mask, faAnyFile)) {
        TFileRecord rec;
        rec.Time = e.Time;
        rec.Size = e.Size;
        rec.Attr = e.Attr;
        rec.FullName = folderPart + e.Name;
        AddObject(TimeKey(e.Time) + e.Name, std::move(rec));
    }
}

void TFileList::SortByDate()
{
    // The key is put in front of the item string (which already starts with it), sorted by the
    // string list's own sort, and taken off again.
    std::vector<std::string>& items = ItemStrings();
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = TimeKey(GetTime(static_cast<int>(i))) + items[i];
    // The base sort is called explicitly because TFileList::Sort is overridden to only clear the
    // flag.
    TObjectStringList::Sort();
    for (std::string& s : ItemStrings())
        s.erase(0, 8);
    FSortedByDate = true;
}

TDirectoryList::TDirectoryList(std::string_view path)
{
    const std::string base(path);
    // `path` is used directly as a prefix, so it must already end with its separator.
    for (const TSearchEntry& e : ScanFolder(base + "*.*", faDirectory)) {
        if (e.Name == "." || e.Name == "..")
            continue;
        // Constructing a TDirectory scans its files and sub-entries, so recursion into the subtree
        // happens here.
        auto dir = std::make_unique<TDirectory>(base + e.Name + "\\");
        std::string key = dir->Path;   // taken before the directory moves into the list
        AddObject(std::move(key), std::move(dir));
    }
    Sort();
}

TDirectoryList::~TDirectoryList() = default;

// Members are initialised in declaration order, so Files and SubDirs read `path` before Path moves
// it away.
TDirectory::TDirectory(std::string path)
    : Files(TFileList::Create(path + "*.*")), SubDirs(path), Path(std::move(path))
{
}

} // namespace tl
