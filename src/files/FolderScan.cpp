#include "files/FolderScan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/FileNames.h"
#include "platform/Strings.h"

namespace tl {

namespace {

// "*" any run of bytes, "?" one byte, every other byte only itself.
bool MatchesBytes(std::string_view name, std::string_view pattern)
{
    // Greedy match that returns to the last "*" on a mismatch; no recursion, no blow-up.
    size_t n = 0, p = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool MatchesMask(std::string_view name, std::string_view pattern)
{
    // A pattern's extension without wildcards ends every name it matches, so it is matched
    // there ignoring ASCII case ("EP01.TLX" is a scenario), and the rest as bytes.
    const std::string ext = ExtractFileExt(pattern);
    if (ext.empty() || ext.find_first_of("*?") != std::string::npos)
        return MatchesBytes(name, pattern);
    const size_t stem = name.size() - std::min(ext.size(), name.size());
    return SameTextAscii(name.substr(stem), ext) &&
           MatchesBytes(name.substr(0, stem), pattern.substr(0, pattern.size() - ext.size()));
}

namespace {

int32_t AttributesOf(const std::string& name, const struct stat& st)
{
    int32_t attr = faArchive;
    if ((st.st_mode & S_IWUSR) == 0)
        attr |= faReadOnly;
    if (name.size() > 1 && name[0] == '.' && name[1] != '.')
        attr |= faHidden;
    if (S_ISSOCK(st.st_mode) || S_ISBLK(st.st_mode) || S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))
        attr |= faSysFile;
    if (S_ISDIR(st.st_mode))
        attr |= faDirectory;
    return attr;
}

} // namespace

std::vector<TSearchEntry> ScanFolder(std::string_view mask, int32_t attrSet)
{
    const size_t slash = mask.rfind('/');
    const std::string folder = slash == std::string_view::npos ? std::string() : std::string(mask.substr(0, slash + 1));
    const std::string_view pattern = slash == std::string_view::npos ? mask : mask.substr(slash + 1);

    // The whole folder is read before any entry is examined.
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str())) {
        while (const dirent* e = ::readdir(dir))
            names.emplace_back(e->d_name);
        ::closedir(dir);
    }

    std::vector<TSearchEntry> entries;
    const int32_t droppable = (faHidden | faSysFile | faDirectory) & ~attrSet;
    for (std::string& name : names) {
        if (!MatchesMask(name, pattern))
            continue;
        struct stat st {};
        if (::stat((folder + name).c_str(), &st) != 0)
            continue;
        TSearchEntry entry;
        entry.Attr = AttributesOf(name, st);
        if ((entry.Attr & droppable) != 0)
            continue;
        entry.Time = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(st.st_mtime)));
        entry.Size = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(st.st_size)));
        entry.Name = std::move(name);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace tl
