// Runs a test with a home and XDG folders of its own (OwnHome.h), made in a new folder under
// SCRATCH, which is removed when the test ends.
//   own_home SCRATCH COMMAND [ARGUMENT...]
// The exit status is the command's (128 + the signal's number where a signal ended it).
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/OwnHome.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: own_home SCRATCH COMMAND [ARGUMENT...]\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    std::string own = std::string(argv[1]) + "/home.XXXXXX";
    if (ec || !::mkdtemp(own.data())) {
        std::fprintf(stderr, "own_home: no folder in %s\n", argv[1]);
        return 1;
    }
    const std::string failure = tl::test::UseOwnHome(own);
    int status = 1;
    if (!failure.empty()) {
        std::fprintf(stderr, "own_home: %s\n", failure.c_str());
    } else if (const pid_t child = ::fork(); child == 0) {
        ::execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        ::_exit(127);
    } else if (child > 0) {
        int raw = 0;
        while (::waitpid(child, &raw, 0) < 0 && errno == EINTR) {
        }
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : 1;
    } else {
        std::perror("own_home: fork");
    }
    std::filesystem::remove_all(own, ec);
    return status;
}
