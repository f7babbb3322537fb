#pragma once
// Running a check in a child process: for checks of something that could block for ever (an
// open() that waits, a read without end), so that an alarm ends the child and the test fails
// instead of stopping the suite, and for checks that change the process (dropping root's rights).
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace tl::test {

// How long a check that must not block may take before its child is ended. Such a check takes
// a moment; the bound is far beyond it, so that a loaded machine or a sanitizer build never
// reaches it, and a check that blocks still fails instead of stopping the suite.
inline constexpr unsigned kHangAlarmSeconds = 60;

// A child started by StartChild: its process and the pipe its result comes back through.
struct Child {
    pid_t pid = -1;
    int result = -1;
    unsigned alarmSeconds = 0;
};

// Starts `body` in a forked child, which hands back what `body` returned through a pipe. With
// `alarmSeconds` above 0 the child is ended by SIGALRM after that long. GoogleTest assertions
// inside the body are lost in the child, so it must not use them: it returns "" or what failed.
// A pid of -1 when no child could be started.
inline Child StartChild(const std::function<std::string()>& body, unsigned alarmSeconds = 0)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (pid == 0) {
        close(fds[0]);
        signal(SIGALRM, SIG_DFL);
        alarm(alarmSeconds);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& e) {
            result = std::string("unexpected exception: ") + e.what();
        } catch (...) {
            result = "unexpected exception of an unknown type";
        }
        const char* p = result.data();
        size_t left = result.size();
        while (left > 0) {
            const ssize_t n = write(fds[1], p, left);
            if (n <= 0)
                break;
            p += n;
            left -= static_cast<size_t>(n);
        }
        // No destructors or exit handlers of the parent's copy of the program run in the child.
        _exit(0);
    }
    close(fds[1]);
    return {pid, fds[0], alarmSeconds};
}

// How a started child ended: its wait status, and what its body wrote back before that.
struct ChildEnd {
    int status = 0;
    std::string result;
};

// Waits for a started child; for checks of how it ended (a signal it was sent). nullopt when
// the child was never started.
inline std::optional<ChildEnd> WaitForChild(const Child& child)
{
    if (child.pid < 0)
        return std::nullopt;
    ChildEnd end;
    char buffer[512];
    for (ssize_t n; (n = read(child.result, buffer, sizeof buffer)) > 0;)
        end.result.append(buffer, static_cast<size_t>(n));
    close(child.result);
    waitpid(child.pid, &end.status, 0);
    return end;
}

// Waits for a started child and returns what its body returned; a child that did not return
// normally gives a text saying how it ended. nullopt when the child was never started.
inline std::optional<std::string> FinishChild(const Child& child)
{
    const std::optional<ChildEnd> end = WaitForChild(child);
    if (!end)
        return std::nullopt;
    const int status = end->status;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return "the check did not finish within " + std::to_string(child.alarmSeconds) + " s";
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
        return "the check took more processor time than its limit";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the check did not finish normally";
    return end->result;
}

// Runs `body` in a forked child (StartChild) and returns what it returned (FinishChild).
inline std::optional<std::string> RunInChild(const std::function<std::string()>& body, unsigned alarmSeconds = 0)
{
    return FinishChild(StartChild(body, alarmSeconds));
}

} // namespace tl::test
