#pragma once
// A home and XDG folders of the process's own, so that nothing a test starts writes into the
// user's: Qt keeps its file dialogs' history in the configuration folder and, without a runtime
// folder, makes one in /tmp. Qt wants the runtime folder to be its user's own, with mode 0700.
// Used by the launcher every test runs through (own_home.cpp) and by checks that drop root's
// rights (Unprivileged.h).
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace tl::test {

// Makes the folders below `home` (which must exist) and points HOME and the XDG variables at
// them. "" when done, else what failed first.
inline std::string UseOwnHome(const std::string& home)
{
    for (const char* folder : {"/.config", "/.cache", "/.local/share", "/.local/state"}) {
        std::error_code ec;
        std::filesystem::create_directories(home + folder, ec);
        if (ec)
            return "no folder " + home + folder + ": " + ec.message();
    }
    const std::string runtime = home + "/runtime";
    if (::mkdir(runtime.c_str(), 0700) != 0 && errno != EEXIST)
        return "no folder " + runtime + ": " + std::strerror(errno);
    const std::pair<const char*, std::string> variables[] = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"XDG_CACHE_HOME", home + "/.cache"},
        {"XDG_DATA_HOME", home + "/.local/share"},
        {"XDG_STATE_HOME", home + "/.local/state"},
        {"XDG_RUNTIME_DIR", runtime},
    };
    for (const auto& [name, value] : variables)
        if (::setenv(name, value.c_str(), 1) != 0)
            return std::string("no ") + name + ": " + std::strerror(errno);
    return {};
}

} // namespace tl::test
