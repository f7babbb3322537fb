#pragma once
// File checks of the storage tests.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace tl::test {

inline bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

inline mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

} // namespace tl::test
