// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, kill), once handed over to the program, cut
// nothing: a write they meet finishes whole, and the program takes the first of them to end in
// order and then by it. Later ones are dropped while that end runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <poll.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/EndingSignals.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "support/ChildProcess.h"
#include "support/TestFiles.h"

using namespace tl;
using tl::test::TempDir;
namespace fs = std::filesystem;

namespace {

const std::string kPiece(1 << 20, 'n');
constexpr int kPiecesEachHalf = 8;

std::vector<std::string> TemporaryFiles(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".tl-tmp-"))
            names.push_back(entry.path().filename().string());
    return names;
}

// A thread that only waits, as Qt's do between their events; its thread id.
pid_t StartIdleThread()
{
    std::atomic<pid_t> tid{0};
    std::thread([&tid] {
        tid = gettid();
        for (;;)
            pause();
    }).detach();
    while (tid == 0)
        std::this_thread::yield();
    return tid;
}

// Waits until the pipe has something to read; the child's alarm ends a wait that never ends.
bool Readable(int pipe)
{
    pollfd ready{pipe, POLLIN, 0};
    int n;
    while ((n = poll(&ready, 1, -1)) < 0 && errno == EINTR) {
    }
    return n == 1;
}

struct SignalCase {
    const char* name;
    int sig;
    bool toAnotherThread; // the kernel may hand a process's signal to any of its threads (Qt's)
    bool ignoredAtStart;  // started under nohup, or as a background job
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class WriteMetBySignal : public ::testing::TestWithParam<SignalCase> {};

// The child writes half of a large file, tells the parent through `ready` and waits on `go`;
// the signal comes while it waits, so no timing decides where the write stands.
TEST_P(WriteMetBySignal, FinishesWholeAndTheSignalIsHandedOver)
{
    const SignalCase c = GetParam();
    TempDir dir;
    const std::string target = dir / "out.ssa";
    WriteFileAtomic(target, "old");
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);

    const test::Child child = test::StartChild(
        [&]() -> std::string {
            close(ready[0]);
            close(go[1]);
            if (c.ignoredAtStart)
                signal(c.sig, SIG_IGN);
            const int handOver = HandEndingSignalsOver();
            if (handOver < 0)
                return "no pipe to hand signals over";
            const pid_t helper = c.toAnotherThread ? StartIdleThread() : 0;
            WriteFileAtomicInPieces(target, [&](const WritePiece& write) {
                for (int i = 0; i < kPiecesEachHalf; ++i)
                    write(kPiece);
                const pid_t tid = helper;
                if (::write(ready[1], &tid, sizeof tid) != sizeof tid)
                    throw EInOutError("the parent is gone");
                char byte;
                if (::read(go[0], &byte, 1) != 1)
                    throw EInOutError("the parent sent nothing");
                for (int i = 0; i < kPiecesEachHalf; ++i)
                    write(kPiece);
            });
            if (ReadFileBytes(target).size() != 2 * kPiecesEachHalf * kPiece.size())
                return "the write was not finished whole";
            // An ignored signal changes nothing; another is handed over, by whichever thread took it.
            if (c.ignoredAtStart)
                return TakeEndingSignal() == 0 ? "" : "an ignored signal was handed over";
            if (!Readable(handOver))
                return "nothing came through the pipe";
            const int sig = TakeEndingSignal();
            return sig == c.sig ? "" : "handed over: " + std::to_string(sig);
        },
        test::kHangAlarmSeconds);
    close(ready[1]);
    close(go[0]);
    ASSERT_GT(child.pid, 0);

    pid_t helper = 0;
    const bool midWrite = read(ready[0], &helper, sizeof helper) == sizeof helper;
    if (midWrite) {
        EXPECT_EQ(TemporaryFiles(dir.Path()).size(), 1u) << "no write in flight";
        if (helper != 0)
            syscall(SYS_tgkill, child.pid, helper, c.sig);
        else
            kill(child.pid, c.sig);
        EXPECT_EQ(write(go[1], "g", 1), 1);
    }
    const auto end = test::WaitForChild(child);
    close(ready[0]);
    close(go[1]);
    ASSERT_TRUE(midWrite) << "the child did not reach the middle of its write";
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(WIFEXITED(end->status) && WEXITSTATUS(end->status) == 0)
        << "wait status " << end->status << ", child said: " << end->result;
    EXPECT_EQ(end->result, "");
    EXPECT_EQ(ReadFileBytes(target).size(), 2 * kPiecesEachHalf * kPiece.size());
    EXPECT_EQ(TemporaryFiles(dir.Path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, WriteMetBySignal,
                         ::testing::Values(SignalCase{"Term", SIGTERM, false, false},
                                           SignalCase{"Int", SIGINT, false, false},
                                           SignalCase{"Hup", SIGHUP, false, false},
                                           SignalCase{"TermCaughtByAnotherThread", SIGTERM, true, false},
                                           SignalCase{"HupIgnoredAtStart", SIGHUP, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Runs `body` in a child whose handlers hand signals over, with the pipe's reading end; how the
// child ended, or nullopt when it could not be started.
std::optional<test::ChildEnd> RunHandingSignalsOver(const std::function<std::string(int pipe)>& body)
{
    return test::WaitForChild(test::StartChild(
        [&]() -> std::string {
            const int pipe = HandEndingSignalsOver();
            return pipe < 0 ? "no pipe to hand signals over" : body(pipe);
        },
        10));
}

bool EndedBy(const test::ChildEnd& end, int sig) { return WIFSIGNALED(end.status) && WTERMSIG(end.status) == sig; }

// The first signal is handed over and the process goes on; later ones are dropped, also during a
// write, which finishes: the end the first asked for is under way. Once signals end the process
// at once again, the next one does.
TEST(EndingSignals, TheFirstIsHandedOverAndLaterOnesLeaveTheEndToFinish)
{
    TempDir dir;
    const std::string target = dir / "out.ssa";
    const auto end = RunHandingSignalsOver([&](int pipe) -> std::string {
        if (TakeEndingSignal() != 0)
            return "a signal taken before any came";
        raise(SIGTERM);
        if (!Readable(pipe))
            return "nothing came through the pipe";
        raise(SIGHUP);
        WriteFileAtomicInPieces(target, [](const WritePiece& write) {
            write("new");
            raise(SIGINT);
            write(" text");
        });
        if (ReadFileBytes(target) != "new text")
            return "the write in flight did not finish";
        if (TakeEndingSignal() != SIGTERM)
            return "the signal taken is not the first";
        if (TakeEndingSignal() != 0 || EndingSignalsAtOnce() != 0)
            return "the signal was taken twice";
        raise(SIGHUP);
        return "still here after a signal that ends at once";
    });
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(EndedBy(*end, SIGHUP)) << "wait status " << end->status << ", child said: " << end->result;
    EXPECT_EQ(TemporaryFiles(dir.Path()), std::vector<std::string>{});
}

// A signal caught on another thread is handed over as well; one the program has not taken when
// signals end at once again is given back, and EndBySignal ends the process by it.
TEST(EndingSignals, OneNotTakenIsGivenBackAndEndsTheProcessByIt)
{
    const auto end = RunHandingSignalsOver([](int pipe) -> std::string {
        syscall(SYS_tgkill, getpid(), StartIdleThread(), SIGINT);
        if (!Readable(pipe))
            return "nothing came through the pipe";
        const int sig = EndingSignalsAtOnce();
        if (sig != SIGINT)
            return "given back: " + std::to_string(sig);
        EndBySignal(sig);
    });
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(EndedBy(*end, SIGINT)) << "wait status " << end->status << ", child said: " << end->result;
}
