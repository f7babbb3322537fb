#pragma once
// Helpers of the scripts tests beyond the shared file helpers.
#include <string>

namespace tl::test {

// Replaces the one "%s" of a message pattern by the file name.
inline std::string WithName(std::string pattern, const std::string& name)
{
    const size_t at = pattern.find("%s");
    if (at != std::string::npos)
        pattern.replace(at, 2, name);
    return pattern;
}

} // namespace tl::test
