#include "platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Exceptions.h"
#include "platform/TextFile.h"

namespace tl {

std::string OsErrorText(int err)
{
    switch (err) {
    case ENOENT: return "File not found";
    case ENOTDIR: return "Path not found";
    case EACCES:
    case EPERM:
    case EROFS: return "Access denied";
    case ENOSPC:
    case EDQUOT: return "Disk Full";
    case EISDIR: return "Is a directory";
    case EEXIST: return "File exists";
    default: break;
    }
    char buf[256];
    // GNU strerror_r returns the text, which may or may not live in buf.
    const char* text = strerror_r(err, buf, sizeof buf);
    return text ? std::string(text) : "Error " + std::to_string(err);
}

namespace {

[[noreturn]] void RaiseIo(int err) { throw EInOutError(OsErrorText(err)); }

bool WriteAll(int fd, std::string_view data)
{
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// How much written text may wait before the disk is asked to take it.
constexpr off_t kWriteBehind = off_t{1} << 20;

void StartWriteBack(int fd, off_t offset, off_t size)
{
#ifdef __linux__
    ::sync_file_range(fd, offset, size, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
    (void)offset;
    (void)size;
#endif
}

} // namespace

std::string ReadFileBytes(const std::string& path)
{
    FileChunks file(path);
    std::string data(file.Size(), '\0');
    size_t filled = 0;
    while (filled < data.size()) {
        const size_t n = file.Read(data.data() + filled, data.size() - filled);
        if (n == 0) {
            data.resize(filled); // it shrank since its size was told
            return data;
        }
        filled += n;
    }
    // The file may have grown since: what comes after is appended as it comes, so a file of its
    // told size is read into its text without growing it (and holding it twice) to find its end.
    char more[1 << 16];
    for (size_t n; (n = file.Read(more, sizeof more)) > 0;)
        data.append(more, n);
    return data;
}

void ParseWholeFile(const std::string& fileName, const std::function<void(std::string_view text)>& parse)
{
    try {
        parse(ReadFileBytes(fileName));
    } catch (const EInOutError&) {
        throw FileOpenError(fileName);
    } catch (const std::bad_alloc&) {
        throw FileOpenError(fileName);
    }
}

namespace {
// Following a link, the write replaces the file it points at, not the link itself.
std::string ResolveLink(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string r(real);
    std::free(real);
    return r;
}
} // namespace

void WriteFileAtomic(const std::string& path, std::string_view data, LinkRule links)
{
    WriteFileAtomicInPieces(path, [data](const WritePiece& write) { write(data); }, links);
}

void WriteFileAtomicInPieces(const std::string& linkOrPath, const std::function<void(const WritePiece&)>& produce,
                             LinkRule links)
{
    const bool follow = links == LinkRule::FollowLink;
    const std::string path = follow ? ResolveLink(linkOrPath) : linkOrPath;
    // A folder given as the target must fail as a folder, not be replaced by a file. A link that
    // is itself replaced counts as no file there: rename() never follows it, and nothing it
    // points at is looked at.
    struct stat target {};
    const bool exists = follow ? ::stat(path.c_str(), &target) == 0
                               : ::lstat(path.c_str(), &target) == 0 && !S_ISLNK(target.st_mode);
    if (exists && S_ISDIR(target.st_mode))
        RaiseIo(EISDIR);
    // A file the user may not write stays refused, although replacing it by rename would work.
    if (exists && ::access(path.c_str(), W_OK) != 0)
        RaiseIo(errno);

    // Only "/" separates folders for the OS, whatever the stored names use.
    const size_t slash = path.rfind('/');
    std::string tmpName = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    tmpName += ".tl-tmp-XXXXXX";
    const int fd = ::mkstemp(tmpName.data());
    if (fd < 0)
        RaiseIo(errno);

    mode_t mode;
    if (exists) {
        mode = target.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    int err = 0;
    if (::fchmod(fd, mode) != 0 && errno != EPERM)
        err = errno;
    if (err == 0) {
        try {
            off_t written = 0;
            off_t flushed = 0;
            produce([fd, &written, &flushed](std::string_view piece) {
                if (!WriteAll(fd, piece))
                    RaiseIo(errno);
                written += static_cast<off_t>(piece.size());
                // The disk starts on what is written while the rest is made, so the fsync
                // below waits for the last stretch only. A failure here is fsync's to report.
                if (written - flushed >= kWriteBehind) {
                    StartWriteBack(fd, flushed, written - flushed);
                    flushed = written;
                }
            });
        } catch (...) {
            ::close(fd);
            ::unlink(tmpName.c_str());
            throw;
        }
    }
    if (err == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(tmpName.c_str(), path.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(tmpName.c_str());
        RaiseIo(err);
    }
}

bool CreateNewFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return false;
        RaiseIo(errno);
    }
    if (::close(fd) != 0)
        RaiseIo(errno);
    return true;
}

std::string RunningProgramFile()
{
    std::string buf(4096, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return {};
        if (static_cast<size_t>(n) < buf.size()) {
            buf.resize(static_cast<size_t>(n));
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
}

bool StatFile(const std::string& path, FileFacts& facts)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    facts.device = static_cast<uint64_t>(st.st_dev);
    facts.inode = static_cast<uint64_t>(st.st_ino);
    facts.regular = S_ISREG(st.st_mode);
    facts.size = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    return true;
}

std::string WorkingFolder()
{
    std::string buf(4096, '\0');
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        buf.resize(buf.size() * 2);
    }
    buf.resize(std::strlen(buf.c_str()));
    // A folder outside the process's root comes back as "(unreachable)...", which is no path.
    return !buf.empty() && buf.front() == '/' ? buf : std::string();
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool DirectoryExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDir(const std::string& path, std::string* errorText)
{
    if (::mkdir(path.c_str(), 0777) == 0)
        return true;
    if (errorText)
        *errorText = OsErrorText(errno);
    return false;
}

} // namespace tl
