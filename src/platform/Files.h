#pragma once
// Whole-file reads and atomic file replacement.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tl {

// The system's text of an OS error: "File not found", "Path not found", "Access denied",
// "Disk Full", otherwise the OS's own description.
std::string OsErrorText(int err);

// The system's text for an entry that is there but is no file to read: a FIFO, a device, a
// socket (a folder keeps its own "Is a directory").
inline constexpr const char* kNotRegularFileText = "Not a regular file";
// The system's text for memory that ran out.
inline constexpr const char* kOutOfMemoryText = "Out of memory";

// Reads a whole file; EInOutError with OsErrorText on failure, and with kNotRegularFileText
// when `path` (after links) is not a regular file.
std::string ReadFileBytes(const std::string& path);
// Reads the whole file `fileName` and hands its bytes to `parse`, as a store opens its file: a
// file that cannot be read, or whose text or parse does not fit in memory, raises EFOpenError
// naming it. The file is only read. Other exceptions of `parse` pass as they are.
void ParseWholeFile(const std::string& fileName, const std::function<void(std::string_view text)>& parse);

// What the atomic writer does when `path` is a symbolic link.
enum class LinkRule {
    // The file the link points at is replaced; the link stays. For the user's own files
    // (scenario, configuration), which may be kept behind a link.
    FollowLink,
    // The link itself is replaced by the new file, and whatever it pointed at is left untouched.
    // For files written into a folder that came from elsewhere (an unpacked rip folder), where
    // a planted link must not lead the write outside.
    ReplaceEntry,
};

// Writes `data` to a temporary file in the target's folder and renames it over `path`, so a
// failure leaves the old file whole. A new file gets 0666 less the umask; an existing file
// keeps its mode (a link replaced under ReplaceEntry counts as new). EInOutError with
// OsErrorText on failure; the temporary file is removed.
void WriteFileAtomic(const std::string& path, std::string_view data, LinkRule links = LinkRule::FollowLink);
// The same for a text made piece by piece: `produce` hands each piece to the writer it is given
// as soon as it is made, so the whole text is never in memory. An exception out of `produce`
// removes the temporary file and passes on; the old file stays whole.
using WritePiece = std::function<void(std::string_view piece)>;
void WriteFileAtomicInPieces(const std::string& path, const std::function<void(const WritePiece&)>& produce,
                             LinkRule links = LinkRule::FollowLink);
// The running program's file as the system reports it (/proc/self/exe); empty when it cannot tell.
std::string RunningProgramFile();
// The process's working folder, absolute; empty when it cannot be read (a deleted folder).
std::string WorkingFolder();

// What the system tells of a file, links followed: which file it is (two names of one file
// give the same device and inode) and its kind and size.
struct FileFacts {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool regular = false;
    uint64_t size = 0;

    bool SameFileAs(const FileFacts& other) const { return device == other.device && inode == other.inode; }
};
// False when there is no such file, or a link leads nowhere.
bool StatFile(const std::string& path, FileFacts& facts);

bool FileExists(const std::string& path);      // any entry of that name (links followed)
bool DirectoryExists(const std::string& path);
// Makes an empty file at `path` unless an entry of that name stands there: false, and nothing
// touched, when one does (made by someone else since the caller looked). EInOutError with the
// system's text of why for any other failure.
bool CreateNewFile(const std::string& path);
// Creates one folder level; false when it could not be made, with the system's text of why.
bool CreateDir(const std::string& path, std::string* errorText = nullptr);

} // namespace tl
