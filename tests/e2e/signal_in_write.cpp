// Loaded into the program with LD_PRELOAD by signal_during_build_e2e.sh. The first write() into
// a temporary file of the folder SIGNAL_IN_WRITE_FOLDER names sends the process SIGTERM right
// after its bytes went in, so the signal comes while that file stands, on a fast machine or a
// loaded one. The call then waits for the signal to take effect; it returns only where the
// signal did not end the process, and the script sees the program go on.
#include <dlfcn.h>
#include <signal.h>
#include <time.h>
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

void Note(const char* text) { RealWrite()(2, text, std::strlen(text)); }

} // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count)
{
    const WriteCall real = RealWrite();
    const ssize_t written = real(fd, bytes, count);
    const char* folder = std::getenv("SIGNAL_IN_WRITE_FOLDER");
    if (written > 0 && !sent && folder && IsWatchedTemporary(fd, folder)) {
        sent = 1;
        Note("signal_in_write: SIGTERM sent while the temporary output file stands\n");
        kill(getpid(), SIGTERM);
        // Another thread may take the signal and hand it on to this one: a minute for that.
        for (int i = 0; i < 600; ++i) {
            const struct timespec tenth = {0, 100'000'000};
            nanosleep(&tenth, nullptr);
        }
        Note("signal_in_write: the process went on after SIGTERM\n");
    }
    return written;
}
