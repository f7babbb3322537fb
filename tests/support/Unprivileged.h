#pragma once
// Running a check where permission bits bind, for tests of files that cannot be read or written.
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace tl::test {

// The user a check run as root drops to: "nobody".
inline constexpr uid_t kUnprivilegedId = 65534;

// Gives `path` to the user the check runs as, so that its owner's bits are the ones that bind.
// Only root can and needs to: an ordinary user runs the check as itself. False when chown failed.
inline bool HandToUnprivileged(const std::string& path)
{
    return geteuid() != 0 || chown(path.c_str(), kUnprivilegedId, kUnprivilegedId) == 0;
}

// Runs `body` where permission bits bind: directly for an ordinary user, in a child process that
// has dropped to the user "nobody" when running as root. The body returns "" when its checks
// passed, otherwise what failed; GoogleTest assertions inside it are lost in the child, so it
// must not use them. nullopt when root's rights could not be dropped.
inline std::optional<std::string> RunUnprivileged(const std::function<std::string()>& body)
{
    if (geteuid() != 0)
        return body();
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0 ||
            geteuid() == 0) {
            result = "\x01";
        } else {
            try {
                result = body();
            } catch (const std::exception& e) {
                result = std::string("unexpected exception: ") + e.what();
            } catch (...) {
                result = "unexpected exception of an unknown type";
            }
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
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (result == "\x01")
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the unprivileged check did not finish normally";
    return result;
}

} // namespace tl::test
