#include "platform/TextFile.h"

#include "platform/Exceptions.h"
#include "platform/Files.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tl {
namespace {

// Offset of the first LF or CR in the `n` bytes at `p`, or `n`. Lines are short: one pass that
// looks for both bytes at once beats two library searches, each a call per line.
size_t LineEndIn(const char* p, size_t n)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const auto endsIn = [&](size_t at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        return static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr))));
    };
    for (; i + 32 <= n; i += 32) {
        const uint32_t ends = endsIn(i) | endsIn(i + 16) << 16;
        if (ends != 0)
            return i + static_cast<size_t>(std::countr_zero(ends));
    }
    if (i + 16 <= n) {
        const uint32_t ends = endsIn(i);
        if (ends != 0)
            return i + static_cast<size_t>(std::countr_zero(ends));
        i += 16;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == '\n' || p[i] == '\r')
            return i;
    return n;
}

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
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (buffer_.size() < end_ + chunkSize_)
        buffer_.resize(end_ + chunkSize_);
    const size_t n = source_(buffer_.data() + end_, chunkSize_);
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
        const char* const from = buffer_.data() + begin_;
        const size_t avail = end_ - begin_;
        const size_t i = scanned + LineEndIn(from + scanned, avail - scanned);
        if (i < avail) {
            // A CR at the very end of what is here may be the first half of CR LF.
            if (from[i] == '\r' && i + 1 == avail && Fill()) {
                scanned = i;
                continue;
            }
            const char* const line = buffer_.data() + begin_;
            size_t next = begin_ + i + 1;
            if (line[i] == '\r' && next < end_ && buffer_[next] == '\n')
                ++next;
            begin_ = next;
            return {line, i};
        }
        scanned = avail;
        if (!Fill()) {
            const std::string_view line(buffer_.data() + begin_, avail);
            begin_ = end_;
            return line;
        }
    }
}

void ChunkedLineReader::SkipPrefix(std::string_view prefix)
{
    while (end_ - begin_ < prefix.size() && Fill()) {
    }
    if (std::string_view(buffer_.data() + begin_, end_ - begin_).substr(0, prefix.size()) == prefix)
        begin_ += prefix.size();
}

FileChunks::FileChunks(const std::string& path)
{
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        throw EInOutError(OsErrorText(errno));
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd_);
        throw EInOutError(OsErrorText(err));
    }
    size_ = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
}

FileChunks::~FileChunks() { ::close(fd_); }

size_t FileChunks::Read(char* buffer, size_t capacity)
{
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, capacity);
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno != EINTR)
            throw EInOutError(OsErrorText(errno));
    }
}

} // namespace tl
