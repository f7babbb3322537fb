#pragma once
// Folder listings in modification-time order, and the folder tree built on them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/StringList.h"

namespace tl {

class TFileRecord {
public:
    double Date = 0.0;   // nothing fills it
    int32_t Time = 0;    // seconds since 1970-01-01 UTC, as the scan reports it
    int32_t Size = 0;    // low 32 bits of the size
    int32_t Attr = 0;    // faReadOnly, faHidden, faSysFile, faDirectory, faArchive
    std::string FullName;
};

// Each item's string is the 8-digit upper-case hexadecimal Time followed by the bare name; its
// record is kept beside it and moves with it. Read names through GetFullName.
class TFileList : public TObjectStringList<TFileRecord> {
public:
    TFileList() = default;
    // Lists the entries matching one mask ("folder/" + name pattern).
    static TFileList Create(std::string_view mask);
    // Lists the entries of every mask in order into one list; overlapping masks list an
    // entry once per mask.
    static TFileList CreateMulti(const std::vector<std::string>& masks);

    // By time as unsigned 32 bits, then by name folding ASCII and ISO 8859-1 capitals.
    void SortByDate();
    // Only forgets the time order; no item moves.
    void SortByName() { FSortedByDate = false; }
    void Sort() override { SortByName(); }
    bool SortedByName() const { return !FSortedByDate; }

    // EStringListError "List index (%d) out of bounds" outside 0..Count()-1.
    int32_t GetTime(int i) const { return Objects(i).Time; }
    int32_t GetSize(int i) const { return Objects(i).Size; }
    int32_t GetAttr(int i) const { return Objects(i).Attr; }
    double GetDate(int i) const { return Objects(i).Date; }
    const std::string& GetFullName(int i) const { return Objects(i).FullName; }

private:
    void AddMask(std::string_view mask);

    bool FSortedByDate = false;
};

class TDirectory;

// One TDirectory per sub-entry of a folder; each item's string is that directory's Path.
class TDirectoryList : public TObjectStringList<std::unique_ptr<TDirectory>> {
public:
    explicit TDirectoryList(std::string_view path);
    TDirectoryList(const TDirectoryList&) = delete;
    TDirectoryList& operator=(const TDirectoryList&) = delete;
    ~TDirectoryList() override;

    // EStringListError "List index (%d) out of bounds" outside 0..Count()-1.
    TDirectory& GetDirectory(int i) const { return *Objects(i); }
};

// Sub-entry paths end in "\", which the scan does not take for a separator; below the top,
// listings therefore read the parent folder with the sub-entry's name in the pattern. Kept so
// because stored trees were made that way; nothing else in the program reads the tree.
class TDirectory {
public:
    explicit TDirectory(std::string path);   // `path` ends with its separator

    TFileList Files;
    TDirectoryList SubDirs;
    std::string Path;
};

} // namespace tl
