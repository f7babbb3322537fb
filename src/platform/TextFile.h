#pragma once
// Lines of a text that arrives in chunks (a file read piece by piece), with the line rule of
// LineReader (Strings.h): a line ends at LF, CR or CR LF, the end is not part of the line,
// the last line needs none, and reading at the end yields an empty line. Only one chunk and
// the line in hand are held, so a large file is never in memory whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tl {

class ChunkedLineReader {
public:
    // Fills at most `capacity` bytes and returns how many; 0 means the end. May throw.
    using Source = std::function<size_t(char* buffer, size_t capacity)>;

    explicit ChunkedLineReader(Source source, size_t chunkSize = size_t{1} << 20);

    bool AtEnd() { return begin_ >= end_ && !Fill(); }
    // The view stays valid until the next call of any member.
    std::string_view ReadLine();
    // Drops `prefix` when the text begins with it.
    void SkipPrefix(std::string_view prefix);

private:
    bool Fill();

    Source source_;
    size_t chunkSize_;
    struct FreeBytes {
        void operator()(char* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<char, FreeBytes> buffer_;
    size_t capacity_ = 0;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool exhausted_ = false;
};

// The most bytes of one file the system reads. Far above any subtitle script (a million
// phrases are some 95 MB) or store, it ends the read of a file that never ends
// (/proc/self/pagemap) or keeps growing while it is read, before memory runs out.
inline constexpr uint64_t kMaxReadBytes = uint64_t{1} << 30;

// Reads the file `path` in chunks. Opening it raises EInOutError with the system's text before
// any line is read, also for a folder ("Is a directory"), for anything else that is no regular
// file after links ("Not a regular file": a FIFO, a device) and for a file that says it holds
// more than kMaxReadBytes ("File too large"). A later read failure raises it from Read, the
// same "File too large" too once more than kMaxReadBytes came; PastLimit() then tells it apart.
class FileChunks {
public:
    explicit FileChunks(const std::string& path);
    ~FileChunks();
    FileChunks(const FileChunks&) = delete;
    FileChunks& operator=(const FileChunks&) = delete;

    size_t Size() const { return size_; }
    size_t Read(char* buffer, size_t capacity);
    // The read stopped at kMaxReadBytes: the file is refused as one too large to open.
    bool PastLimit() const { return pastLimit_; }

private:
    int fd_ = -1;
    size_t size_ = 0;
    uint64_t read_ = 0;
    bool pastLimit_ = false;
};

} // namespace tl
