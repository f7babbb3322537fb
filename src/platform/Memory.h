#pragma once
// Large blocks of memory that are read all over, as the fields of a script's phrases are when
// they are written in another order than read.
#include <cstddef>
#include <memory>

namespace tl {

struct LargeBlockFree {
    void operator()(char* block) const;
};
using LargeBlock = std::unique_ptr<char[], LargeBlockFree>;

// `size` bytes aligned to a huge page and advised to be backed by huge pages where the system
// allows it, so that reading them in any order costs few address translations. Untouched
// pages still take no memory. Throws std::bad_alloc when there is no room.
LargeBlock AllocateLargeBlock(size_t size);

} // namespace tl
