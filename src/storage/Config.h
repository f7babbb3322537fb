#pragma once
// Start-up of the configuration store and the two globals it sets.
#include <memory>
#include <string>
#include <string_view>

#include "storage/TeXtruct.h"

namespace tl {

// The folder of the running program file with its final "/", or empty (the working folder).
extern std::string AppDir;
// The configuration store, open from start-up to program end.
extern std::unique_ptr<TTeXtruct> Cfg;

// Sets AppDir from `programFile` (the running program's file when empty) and opens Cfg on
// AppDir + "Tamberline.cfg", creating the file empty when it is missing. A store already in Cfg
// is released first, flushed when it changed. Number texts need no set-up here: every
// conversion of the platform layer uses "." whatever the process locale says.
// EFOpenError / EFCreateError leave it uncaught.
void InitConfig(std::string_view programFile = {});

} // namespace tl
