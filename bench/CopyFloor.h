#pragma once
// The floor the benchmarks measure against: a plain line-by-line copy of a file (getline into
// one buffer, fwrite), as cheap as reading and writing the bytes once gets.
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace tl::bench {

// With `sync`, the copy ends with the fsync that the system's safe write makes: what is left of
// a ratio against it is the measured work's own. 0 on success.
inline int CopyFloor(const char* from, const char* to, bool sync = false)
{
    FILE* in = std::fopen(from, "rb");
    FILE* out = std::fopen(to, "wb");
    if (!in || !out) {
        if (in)
            std::fclose(in);
        if (out)
            std::fclose(out);
        return 1;
    }
    char* buf = nullptr;
    size_t cap = 0;
    ssize_t n;
    while ((n = ::getline(&buf, &cap, in)) > 0)
        std::fwrite(buf, 1, static_cast<size_t>(n), out);
    std::free(buf);
    std::fclose(in);
    if (sync && (std::fflush(out) != 0 || ::fsync(::fileno(out)) != 0)) {
        std::fclose(out);
        return 1;
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

} // namespace tl::bench
