#include "platform/WriteInFlight.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "platform/EndingSignals.h"
#include "platform/Files.h"

namespace tl {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// What the handler may read: plain memory, no std::string. The kernel takes no longer path,
// so every temporary file that could be made fits.
char inFlightName[PATH_MAX];
volatile sig_atomic_t inFlight = 0;
// The thread that writes; the handler does its work there (see EndingSignal).
pthread_t writingThread;
// Where a signal that finds no write in flight goes: the pipe's writing end, or -1 while such a
// signal ends the process at once. The signal handed over, or 0.
volatile sig_atomic_t handOverTo = -1;
volatile sig_atomic_t handedOver = 0;
// The pipe, made once, and whether the program has taken the signal handed over (writing
// thread only).
int handOverPipe[2] = {-1, -1};
bool handOverTaken = false;

sigset_t EndingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kEndingSignals)
        sigaddset(&set, sig);
    return set;
}

// Holds the ending signals off in this thread from construction to Release, and keeps errno.
class HeldSignals {
public:
    HeldSignals()
    {
        const sigset_t set = EndingSignals();
        pthread_sigmask(SIG_BLOCK, &set, &before_);
    }
    void Release()
    {
        const int err = errno;
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
        errno = err;
    }

private:
    sigset_t before_;
};

extern "C" void EndingSignal(int sig)
{
    // Another thread (Qt starts some) may be the one the kernel picks: the signal goes on to the
    // writing thread, whose holds keep it out of the moments between a file and its name.
    if (!pthread_equal(pthread_self(), writingThread)) {
        const int err = errno;
        pthread_kill(writingThread, sig);
        errno = err;
        return;
    }
    if (handOverTo >= 0) {
        // The end the first signal asked for is under way, and it ends the process by that one.
        if (handedOver)
            return;
        if (!inFlight) {
            handedOver = sig;
            const int err = errno;
            const char byte = 0;
            // One byte into an empty pipe that does not block: it neither waits nor fails for room.
            [[maybe_unused]] const ssize_t written = write(handOverTo, &byte, 1);
            errno = err;
            return;
        }
    }
    if (inFlight) {
        unlink(inFlightName);
        inFlight = 0;
    }
    // Ended by this very signal once the handler returns, as its sender expects.
    signal(sig, SIG_DFL);
    raise(sig);
}

} // namespace

void RemoveWriteInFlightOnSignals()
{
    writingThread = pthread_self();
    struct sigaction action {};
    action.sa_handler = EndingSignal;
    action.sa_mask = EndingSignals();
    action.sa_flags = SA_RESTART;
    for (int sig : kEndingSignals) {
        // A signal the program was started to ignore (nohup, a background job) stays ignored.
        struct sigaction now {};
        if (sigaction(sig, nullptr, &now) == 0 && !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN)
            continue;
        sigaction(sig, &action, nullptr);
    }
}

int HandEndingSignalsOver()
{
    if (handOverPipe[0] < 0 && ::pipe2(handOverPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        handOverPipe[0] = handOverPipe[1] = -1;
        return -1;
    }
    HeldSignals held;
    handOverTo = handOverPipe[1];
    held.Release();
    return handOverPipe[0];
}

int TakeEndingSignal()
{
    if (handOverPipe[0] < 0)
        return 0;
    char bytes[8];
    while (::read(handOverPipe[0], bytes, sizeof bytes) > 0) {
    }
    const int sig = handOverTaken ? 0 : static_cast<int>(handedOver);
    if (sig != 0)
        handOverTaken = true;
    return sig;
}

int EndingSignalsAtOnce()
{
    HeldSignals held;
    handOverTo = -1;
    held.Release();
    return TakeEndingSignal();
}

void EndBySignal(int sig)
{
    std::fflush(nullptr);
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(sig);
    // Not reached for a signal that ends the process; for any other, as a shell reports one.
    std::_Exit(128 + sig);
}

namespace inflight {

int CreateTemporary(std::string& nameTemplate)
{
    if (nameTemplate.size() >= sizeof inFlightName) {
        errno = ENAMETOOLONG;
        return -1;
    }
    HeldSignals held;
    const int fd = ::mkstemp(nameTemplate.data());
    if (fd >= 0) {
        std::memcpy(inFlightName, nameTemplate.c_str(), nameTemplate.size() + 1);
        inFlight = 1;
    }
    held.Release();
    return fd;
}

int RenameTemporary(const std::string& temporary, const std::string& target)
{
    HeldSignals held;
    const int err = ::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
    if (err == 0)
        inFlight = 0;
    held.Release();
    return err;
}

void RemoveTemporary(const std::string& temporary)
{
    HeldSignals held;
    ::unlink(temporary.c_str());
    inFlight = 0;
    held.Release();
}

} // namespace inflight

} // namespace tl
