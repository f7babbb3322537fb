#pragma once
// Records the scenario file type (".tlx") and its open command in the registry store.
#include <string>

#include "files/RegistryStore.h"

namespace tl {

// Uses "reg.xml" in the current working folder and the running program's full path. True
// when the open command was already recorded unchanged; false when it had to be written.
// EFOpenError, EXMLReadError, EFCreateError and ERegistryException leave it.
bool RegisterProjectFileType();

// The same on a given store file and program path.
bool RegisterProjectFileTypeIn(const std::string& storeFile, const std::string& programPath);

} // namespace tl
