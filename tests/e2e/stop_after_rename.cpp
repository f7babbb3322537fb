// Preloaded into the program by an end-to-end script: the program stops itself (SIGSTOP) right
// after the first file renamed into the folder that TL_STOP_AFTER_RENAME_INTO names (with its
// final "/"), so that the script finds a build between two writes, however fast it runs.
#include <dlfcn.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

extern "C" int rename(const char* from, const char* to) noexcept
{
    using Rename = int (*)(const char*, const char*);
    static const Rename next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    static bool stopped = false;
    const int result = next(from, to);
    const char* folder = std::getenv("TL_STOP_AFTER_RENAME_INTO");
    if (result == 0 && !stopped && folder && *folder && std::strncmp(to, folder, std::strlen(folder)) == 0) {
        stopped = true;
        std::raise(SIGSTOP);
    }
    return result;
}
