#pragma once
// File checks of the storage tests, and a way to run a check without root's rights over files.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace tl::test {

inline bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

inline mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Runs `body` where permission bits bind: directly for an ordinary user, in a child process that
// has dropped to the user "nobody" when running as root. The body returns "" when its checks
// passed, otherwise what failed. nullopt when root's rights could not be dropped.
inline std::optional<std::string> RunUnprivileged(const std::function<std::string()>& body)
{
    if (geteuid() != 0)
        return body();
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0 || geteuid() == 0) {
            result = "\x01";
        } else {
            try {
                result = body();
            } catch (const std::exception& e) {
                result = std::string("unexpected exception: ") + e.what();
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
