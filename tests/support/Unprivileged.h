#pragma once
// Running a check where permission bits bind, for tests of files that cannot be read or written.
#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "support/ChildProcess.h"
#include "support/OwnHome.h"
#include "support/TestFiles.h"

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
// has dropped to the user "nobody" when running as root, with a home and XDG folders of its own
// in a scratch folder. The body returns "" when its checks passed, otherwise what failed;
// GoogleTest assertions inside it are lost in the child, so it must not use them. nullopt when
// root's rights could not be dropped. The build tree and the sources may lie where "nobody"
// cannot enter (a clone in root's home): what the body runs or reads must lie elsewhere.
inline std::optional<std::string> RunUnprivileged(const std::function<std::string()>& body)
{
    if (geteuid() != 0)
        return body();
    TempDir own;
    const std::string home = own / "home";
    if (::mkdir(home.c_str(), 0700) != 0 || !HandToUnprivileged(home))
        return "no home could be made for the check in " + home;
    const char* const notDropped = "\x01";
    const auto result = RunInChild([&]() -> std::string {
        if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0 ||
            geteuid() == 0)
            return notDropped;
        if (const std::string failure = UseOwnHome(home); !failure.empty())
            return "no home of its own could be made: " + failure;
        return body();
    });
    if (!result || *result == notDropped)
        return std::nullopt;
    return result;
}

} // namespace tl::test
