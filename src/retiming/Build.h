#pragma once
// The build: turns a scenario and the source scripts beside it into re-timed output files.
#include <string>

#include "retiming/BuildUi.h"

namespace tl {

class TTeXtruct;

// Stops the build with one of its own messages (a plain Exception with that text).
[[noreturn]] void RaiseError(const std::string& message);

// Builds every output file of `project` into the folder named like the scenario file. With
// `pureSrtOutput` every output is written as SRT. Every error of the work is caught here and
// shown under "СБОРКА ПРЕРВАНА!"; the result is true when every output file was written.
// A null `project` (no scenario open) only shows a hint and gives false.
bool BuildScenario(TTeXtruct* project, bool pureSrtOutput, BuildUi& ui);

} // namespace tl
