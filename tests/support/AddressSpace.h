#pragma once
// Running out of memory on purpose: a check in a child process whose address space is limited
// to what it holds already and a given room, so that a large read or parse fails there as it
// would on a machine without room.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <initializer_list>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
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
// With `cpuSeconds` above 0 the child is ended (SIGXCPU) once it has used that much processor
// time: a bound for work without end that holds however loaded the machine is.
inline std::optional<std::string> RunWithRoom(uint64_t room, const std::function<std::string()>& body,
                                              unsigned cpuSeconds = 0)
{
    return RunInChild([&]() -> std::string {
        if (!kAddressSanitizer) {
            const rlim_t limit = AddressSpaceInUse() + room;
            const struct rlimit space = {limit, limit};
            if (::setrlimit(RLIMIT_AS, &space) != 0)
                return "no address-space limit could be set";
        }
        if (cpuSeconds > 0) {
            // Past the soft limit SIGXCPU ends the child; the hard one a little later for sure.
            const struct rlimit cpu = {cpuSeconds, cpuSeconds + 10};
            if (::setrlimit(RLIMIT_CPU, &cpu) != 0)
                return "no processor-time limit could be set";
        }
        return body();
    });
}

// One stage of opening a store file that memory cannot hold, and the room that fails it.
struct RoomCase {
    const char* stage;
    uint64_t room; // address space the child may take beyond what it holds
};

// Runs `open` for each case under its room: each must fail as a file that cannot be opened,
// naming `file`.
inline void ExpectUnopenableAtEachStage(const std::string& file, std::initializer_list<RoomCase> cases,
                                        const std::function<void()>& open)
{
    for (const RoomCase& c : cases) {
        SCOPED_TRACE(c.stage);
        const auto result = RunWithRoom(c.room, [&]() -> std::string {
            try {
                open();
                return "opened";
            } catch (const EFOpenError& e) {
                return e.Message();
            }
        });
        ASSERT_TRUE(result) << "no child process";
        EXPECT_EQ(*result, "Unable to open file \"" + file + "\"");
    }
}

} // namespace tl::test
