// Loaded into the program with LD_PRELOAD by the end-to-end scripts. The first write() into a
// temporary file of the atomic write in the folder SIGNAL_IN_WRITE_FOLDER names raises SIGTERM
// right after its bytes went in, so the signal comes while that file stands, on a fast machine or
// a loaded one. With SIGNAL_IN_WRITE_ARMED set, only a write made once the file it names exists
// counts, so that a script can pick the write it means (the end's, after earlier ones).
// raise() runs the handler on the writing thread before it returns: no other thread takes the
// signal, and the write goes on only where the signal left it to.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using WriteCall = ssize_t (*)(int, const void*, size_t);

WriteCall RealWrite()
{
    static WriteCall real = reinterpret_cast<WriteCall>(dlsym(RTLD_NEXT, "write"));
    return real;
}

volatile sig_atomic_t sent = 0;

// Whether `fd` is open on a temporary file of the atomic write, in the folder named.
bool IsWatchedTemporary(int fd, const char* folder)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = '\0';
    const size_t length = std::strlen(folder);
    return std::strncmp(path, folder, length) == 0 && std::strncmp(path + length, "/.tl-tmp-", 9) == 0 &&
           std::strchr(path + length + 1, '/') == nullptr;
}

bool Armed()
{
    const char* armed = std::getenv("SIGNAL_IN_WRITE_ARMED");
    return !armed || access(armed, F_OK) == 0;
}

void Note(const char* text) { RealWrite()(2, text, std::strlen(text)); }

} // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count)
{
    const WriteCall real = RealWrite();
    const ssize_t written = real(fd, bytes, count);
    const char* folder = std::getenv("SIGNAL_IN_WRITE_FOLDER");
    if (written > 0 && !sent && folder && IsWatchedTemporary(fd, folder) && Armed()) {
        sent = 1;
        Note("signal_in_write: SIGTERM sent while the temporary file stands\n");
        raise(SIGTERM);
        Note("signal_in_write: the write goes on after SIGTERM\n");
    }
    return written;
}
