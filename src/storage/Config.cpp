#include "storage/Config.h"

#include <unistd.h>

#include <vector>

#include "storage/Keys.h"

namespace tl {

std::string AppDir;
std::unique_ptr<TTeXtruct> Cfg;

std::string RunningProgramFile()
{
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return {};
        if (static_cast<size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

void InitConfig(std::string_view programFile)
{
    const std::string program = programFile.empty() ? RunningProgramFile() : std::string(programFile);
    // Only "/" ends a folder of a Linux program path; a ":" or "\" in a folder name is ordinary.
    const size_t slash = program.rfind('/');
    FreeStore(Cfg);
    AppDir = slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
    Cfg = std::make_unique<TTeXtruct>(AppDir + std::string(keys::ConfigFileName));
}

} // namespace tl
