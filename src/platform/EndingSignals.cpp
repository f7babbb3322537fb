#include "platform/EndingSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace tl {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// Whichever thread the kernel picks (Qt starts some) may run the handler, and two signals may
// come at once: the first one handed over is set exactly once, without a lock.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> handedOver{0};
int handOverPipe[2] = {-1, -1};
// Main thread only: whether the program has taken the signal handed over, and the actions the
// handlers replaced.
bool handOverTaken = false;
struct sigaction before[kCount];
bool installed[kCount] = {};

extern "C" void EndingSignal(int sig)
{
    int none = 0;
    if (!handedOver.compare_exchange_strong(none, sig))
        return;
    const int err = errno;
    const char byte = 0;
    // One byte into an empty pipe that does not block: it neither waits nor fails for room.
    [[maybe_unused]] const ssize_t written = ::write(handOverPipe[1], &byte, 1);
    errno = err;
}

sigset_t EndingSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kEndingSignals)
        sigaddset(&set, sig);
    return set;
}

} // namespace

int HandEndingSignalsOver()
{
    if (handOverPipe[0] >= 0)
        return handOverPipe[0];
    if (::pipe2(handOverPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        handOverPipe[0] = handOverPipe[1] = -1;
        return -1;
    }
    struct sigaction action {};
    action.sa_handler = EndingSignal;
    action.sa_mask = EndingSignalSet();
    // A system call the signal meets goes on: a write is never cut short by it.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kCount; ++i) {
        struct sigaction now {};
        if (sigaction(kEndingSignals[i], nullptr, &now) == 0 && !(now.sa_flags & SA_SIGINFO) &&
            now.sa_handler == SIG_IGN)
            continue;
        installed[i] = sigaction(kEndingSignals[i], &action, &before[i]) == 0;
    }
    return handOverPipe[0];
}

int TakeEndingSignal()
{
    if (handOverPipe[0] < 0)
        return 0;
    char bytes[8];
    while (::read(handOverPipe[0], bytes, sizeof bytes) > 0) {
    }
    const int sig = handOverTaken ? 0 : handedOver.load();
    if (sig != 0)
        handOverTaken = true;
    return sig;
}

int EndingSignalsAtOnce()
{
    // Put back first: a signal that comes meanwhile is either handed over, and taken below, or
    // ends the process.
    for (int i = 0; i < kCount; ++i)
        if (installed[i]) {
            sigaction(kEndingSignals[i], &before[i], nullptr);
            installed[i] = false;
        }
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

} // namespace tl
