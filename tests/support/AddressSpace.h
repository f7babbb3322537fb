#pragma once
// Running out of memory on purpose: a check in a child process whose address space is limited
// to what it holds already and a given room, so that a large read or parse fails there as it
// would on a machine without room.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "support/ChildProcess.h"

namespace tl::test {

// The sanitizer's shadow memory takes terabytes of address space: no useful limit can be set.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// Bytes of address space this process holds now.
inline uint64_t AddressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Runs `body` in a child process (RunInChild) that may take at most `room` bytes of address
// space beyond what it holds as it starts; under AddressSanitizer it runs without a limit.
inline std::optional<std::string> RunWithRoom(uint64_t room, const std::function<std::string()>& body,
                                              unsigned alarmSeconds = 0)
{
    return RunInChild(
        [&]() -> std::string {
            if (!kAddressSanitizer) {
                const rlim_t limit = AddressSpaceInUse() + room;
                const struct rlimit space = {limit, limit};
                if (::setrlimit(RLIMIT_AS, &space) != 0)
                    return "no address-space limit could be set";
            }
            return body();
        },
        alarmSeconds);
}

} // namespace tl::test
