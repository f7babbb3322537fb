// A write ended by SIGTERM, SIGINT or SIGHUP (a logout, Ctrl+C, kill) leaves no temporary file
// and the old target whole, and the process still ends by that signal.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <thread>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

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

struct SignalCase {
    const char* name;
    int sig;
    bool toAnotherThread; // the kernel may hand a process's signal to any of its threads (Qt's)
    bool ignoredAtStart;  // started under nohup, or as a background job
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class WriteEndedBySignal : public ::testing::TestWithParam<SignalCase> {};

// The child writes half of a large file, tells the parent through `ready` and waits on `go`;
// the signal comes while it waits, so no timing decides where the write stands.
TEST_P(WriteEndedBySignal, LeavesNoTemporaryFileAndTheOldTarget)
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
            RemoveWriteInFlightOnSignals();
            std::atomic<pid_t> helper{0};
            if (c.toAnotherThread) {
                std::thread([&helper] {
                    helper = gettid();
                    for (;;)
                        pause();
                }).detach();
                while (helper == 0)
                    std::this_thread::yield();
            }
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
            return "";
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
        // An ignored signal changes nothing: the write goes on to its end.
        if (c.ignoredAtStart) {
            EXPECT_EQ(write(go[1], "g", 1), 1);
        }
    }
    const auto end = test::WaitForChild(child);
    close(ready[0]);
    close(go[1]);
    ASSERT_TRUE(midWrite) << "the child did not reach the middle of its write";
    ASSERT_TRUE(end.has_value());

    if (c.ignoredAtStart) {
        EXPECT_TRUE(WIFEXITED(end->status) && WEXITSTATUS(end->status) == 0) << "wait status " << end->status;
        EXPECT_EQ(end->result, "");
        EXPECT_EQ(ReadFileBytes(target).size(), 2 * kPiecesEachHalf * kPiece.size());
    } else {
        EXPECT_TRUE(WIFSIGNALED(end->status)) << "wait status " << end->status << ", child said: " << end->result;
        if (WIFSIGNALED(end->status)) {
            EXPECT_EQ(WTERMSIG(end->status), c.sig);
        }
        EXPECT_EQ(ReadFileBytes(target), "old");
    }
    EXPECT_EQ(TemporaryFiles(dir.Path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, WriteEndedBySignal,
                         ::testing::Values(SignalCase{"Term", SIGTERM, false, false},
                                           SignalCase{"Int", SIGINT, false, false},
                                           SignalCase{"Hup", SIGHUP, false, false},
                                           SignalCase{"TermCaughtByAnotherThread", SIGTERM, true, false},
                                           SignalCase{"HupIgnoredAtStart", SIGHUP, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

bool Blocked(int sig)
{
    sigset_t now;
    pthread_sigmask(SIG_SETMASK, nullptr, &now);
    return sigismember(&now, sig) == 1;
}

} // namespace

// Each write holds the signals off only around its own steps, on success and on failure, and
// keeps a signal the caller held off.
TEST(AtomicWrite, LeavesTheSignalMaskAsItWas)
{
    TempDir dir;
    sigset_t hup;
    sigemptyset(&hup);
    sigaddset(&hup, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &hup, nullptr);
    WriteFileAtomic(dir / "a.txt", "one");
    EXPECT_THROW(WriteFileAtomic(dir / "missing/a.txt", "two"), EInOutError);
    EXPECT_THROW(WriteFileAtomicInPieces(dir / "a.txt", [](const WritePiece&) { throw EInOutError("Disk Full"); }),
                 EInOutError);
    EXPECT_TRUE(Blocked(SIGHUP));
    EXPECT_FALSE(Blocked(SIGTERM));
    EXPECT_FALSE(Blocked(SIGINT));
    pthread_sigmask(SIG_UNBLOCK, &hup, nullptr);
    EXPECT_EQ(TemporaryFiles(dir.Path()), std::vector<std::string>{});
}
