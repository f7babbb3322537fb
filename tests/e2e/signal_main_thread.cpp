// Sends a signal to a process's main thread alone, so that none of the threads Qt starts can
// take it first: the end-to-end scripts stop the program, look at what it has written, and need
// the signal handled before the main thread runs on.
//   signal_main_thread PID SIGNAL_NUMBER
// Exit 0 sent, 1 not sent (the reason on standard error), 2 usage.
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: signal_main_thread PID SIGNAL_NUMBER\n");
        return 2;
    }
    const long pid = std::strtol(argv[1], nullptr, 10);
    const long sig = std::strtol(argv[2], nullptr, 10);
    if (pid <= 0 || sig <= 0) {
        std::fprintf(stderr, "signal_main_thread: bad PID or signal number\n");
        return 2;
    }
    // The main thread's id is the process id.
    if (syscall(SYS_tgkill, pid, pid, sig) != 0) {
        std::fprintf(stderr, "signal_main_thread: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
