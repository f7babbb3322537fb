#pragma once
// The folder scan the file lists are built on: a mask is a folder part and a name pattern,
// entries carry DOS-style attribute bits and a 32-bit modification time.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

constexpr int32_t faReadOnly = 0x01;
constexpr int32_t faHidden = 0x02;
constexpr int32_t faSysFile = 0x04;
constexpr int32_t faDirectory = 0x10;
constexpr int32_t faArchive = 0x20;
constexpr int32_t faAnyFile = 0x3F;

struct TSearchEntry {
    std::string Name;   // bare name as the folder holds it
    int32_t Time = 0;   // whole seconds since 1970, low 32 bits
    int32_t Size = 0;   // low 32 bits of the size
    int32_t Attr = 0;
};

// "*" is any run of bytes, "?" exactly one byte, every other byte only itself (case counts),
// except that an extension without wildcards ending the pattern ("*.tlx") matches ignoring the
// case of ASCII letters.
bool MatchesMask(std::string_view name, std::string_view pattern);

// Entries of the folder named by `mask` up to its last "/" (the working folder when it has
// none) whose names match the rest. Links are followed; entries that cannot be examined are
// skipped, and a folder that cannot be read gives nothing. An entry is dropped when it has a
// hidden, system or folder bit that `attrSet` lacks.
std::vector<TSearchEntry> ScanFolder(std::string_view mask, int32_t attrSet);

} // namespace tl
