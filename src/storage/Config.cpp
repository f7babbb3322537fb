/*
 * Derives the program folder from the given or the running program file, then opens the
 * configuration store there after releasing whatever store Cfg already holds.
 */
#include "storage/Config.h"

#include "platform/FileNames.h"
#include "platform/Files.h"
#include "storage/Keys.h"

namespace tl {

std::string AppDir;
std::unique_ptr<TTeXtruct> Cfg;

void InitConfig(std::string_view programFile)
{
    const std::string program = programFile.empty() ? RunningProgramFile() : std::string(programFile);
    FreeStore(Cfg);
    AppDir = FolderPartOf(program);
    Cfg = std::make_unique<TTeXtruct>(AppDir + std::string(keys::ConfigFileName));
}

} // namespace tl
