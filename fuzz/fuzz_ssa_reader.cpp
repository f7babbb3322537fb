// libFuzzer target: the SSA and ASS reader on arbitrary bytes.
#include "ScriptFuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tl::fuzz::FuzzRead(false, data, size);
    return 0;
}
