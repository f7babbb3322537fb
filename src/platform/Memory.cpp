#include "platform/Memory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace tl {

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
}

void LargeBlockFree::operator()(char* block) const { std::free(block); }

LargeBlock AllocateLargeBlock(size_t size)
{
    // aligned_alloc wants a size that is a multiple of the alignment.
    const size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* const block = std::aligned_alloc(kHugePage, rounded);
    if (!block)
        throw std::bad_alloc();
    // Advice only: where the system refuses it, the block is ordinary memory.
    ::madvise(block, rounded, MADV_HUGEPAGE);
    return LargeBlock(static_cast<char*>(block));
}

} // namespace tl
