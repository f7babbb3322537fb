#include "platform/TextFile.h"

#include "platform/ByteSearch.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tl {
namespace {

// Offset of the first LF or CR in the `n` bytes at `p`, or `n`: one pass looks for both.
size_t LineEndIn(const char* p, size_t n) { return static_cast<size_t>(FindAnyByte<'\n', '\r'>(p, p + n) - p); }

} // namespace

ChunkedLineReader::ChunkedLineReader(Source source, size_t chunkSize)
    : source_(std::move(source)), chunkSize_(chunkSize == 0 ? 1 : chunkSize)
{
}

bool ChunkedLineReader::Fill()
{
    if (exhausted_)
        return false;
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (capacity_ < end_ + chunkSize_) {
        // realloc moves the pages of a large block instead of copying them, and the new room is
        // not filled first: a line of a gigabyte (a file without line ends) costs its bytes once.
        const size_t capacity = std::max(end_ + chunkSize_, capacity_ * 2);
        char* const grown = static_cast<char*>(std::realloc(buffer_.get(), capacity));
        if (!grown)
            throw std::bad_alloc();
        (void)buffer_.release();
        buffer_.reset(grown);
        capacity_ = capacity;
    }
    const size_t n = source_(buffer_.get() + end_, chunkSize_);
    if (n == 0) {
        exhausted_ = true;
        return false;
    }
    end_ += n;
    return true;
}

std::string_view ChunkedLineReader::ReadLine()
{
    size_t scanned = 0; // bytes after begin_ known to hold no line end
    for (;;) {
        const char* const from = buffer_.get() + begin_;
        const size_t avail = end_ - begin_;
        const size_t i = scanned + LineEndIn(from + scanned, avail - scanned);
        if (i < avail) {
            // A CR at the very end of what is here may be the first half of CR LF.
            if (from[i] == '\r' && i + 1 == avail && Fill()) {
                scanned = i;
                continue;
            }
            const char* const line = buffer_.get() + begin_;
            size_t next = begin_ + i + 1;
            if (line[i] == '\r' && next < end_ && buffer_.get()[next] == '\n')
                ++next;
            begin_ = next;
            return {line, i};
        }
        scanned = avail;
        if (!Fill()) {
            const std::string_view line(buffer_.get() + begin_, avail);
            begin_ = end_;
            return line;
        }
    }
}

void ChunkedLineReader::SkipPrefix(std::string_view prefix)
{
    while (end_ - begin_ < prefix.size() && Fill()) {
    }
    if (std::string_view(buffer_.get() + begin_, end_ - begin_).substr(0, prefix.size()) == prefix)
        begin_ += prefix.size();
}

FileChunks::FileChunks(const std::string& path)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0)
        throw EInOutError(OsErrorText(errno));
    struct stat st {};
    std::string failure;
    if (::fstat(fd_, &st) != 0)
        failure = OsErrorText(errno);
    else if (S_ISDIR(st.st_mode))
        failure = OsErrorText(EISDIR);
    else if (!S_ISREG(st.st_mode))
        failure = kNotRegularFileText; // a FIFO, or a device such as /dev/zero that never ends
    else if (static_cast<uint64_t>(st.st_size) > kMaxReadBytes)
        failure = OsErrorText(EFBIG);
    // O_NONBLOCK is the only status flag set at open; reads go on as on any plain file.
    else if (::fcntl(fd_, F_SETFL, 0) != 0)
        failure = OsErrorText(errno);
    if (!failure.empty()) {
        ::close(fd_);
        throw EInOutError(failure);
    }
    size_ = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
}

FileChunks::~FileChunks() { ::close(fd_); }

size_t FileChunks::Read(char* buffer, size_t capacity)
{
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, capacity);
        if (n >= 0) {
            read_ += static_cast<uint64_t>(n);
            if (read_ > kMaxReadBytes) {
                pastLimit_ = true;
                throw EInOutError(OsErrorText(EFBIG));
            }
            return static_cast<size_t>(n);
        }
        if (errno != EINTR)
            throw EInOutError(OsErrorText(errno));
    }
}

} // namespace tl
