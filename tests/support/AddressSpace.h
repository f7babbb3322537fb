#pragma once
// Running out of memory on purpose: a limit on the address space a check's child process may
// take beyond what it holds already, so that a large read or parse fails there as it would on a
// machine without room.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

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

// Lets this process take at most `room` bytes of address space beyond what it holds now. Meant
// for a child process (RunInChild): the limit cannot be raised again. False when it failed.
inline bool LimitAddressSpace(uint64_t room)
{
    const rlim_t limit = AddressSpaceInUse() + room;
    const struct rlimit space = {limit, limit};
    return ::setrlimit(RLIMIT_AS, &space) == 0;
}

} // namespace tl::test
