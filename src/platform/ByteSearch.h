#pragma once
// Looking for a few byte values at once, sixteen bytes a step where the processor has SSE2 and a
// byte at a time elsewhere. The readers and writers look for line breaks, commas and escapes in
// short texts, where a library search per value, each a call, costs more than the bytes it skips.
#include <bit>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tl {

#ifdef __SSE2__
// Bit i set where byte i of the sixteen at `p` is one of `C`.
template <char... C>
uint32_t MatchMask16(const char* p)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<uint32_t>(_mm_movemask_epi8((... | _mm_cmpeq_epi8(bytes, _mm_set1_epi8(C)))));
}
#endif

// Calls `found(at)` for each byte of [p, end) that is one of `C`, first to last, while it
// returns true.
template <char... C, class Found>
void ForEachByteOf(const char* p, const char* end, Found found)
{
#ifdef __SSE2__
    for (; end - p >= 16; p += 16)
        for (uint32_t m = MatchMask16<C...>(p); m != 0; m &= m - 1)
            if (!found(p + std::countr_zero(m)))
                return;
#endif
    for (; p < end; ++p)
        if (((*p == C) || ...) && !found(p))
            return;
}

// The first byte of [p, end) that is one of `C`, or `end`.
template <char... C>
const char* FindAnyByte(const char* p, const char* end)
{
    const char* first = end;
    ForEachByteOf<C...>(p, end, [&first](const char* at) {
        first = at;
        return false;
    });
    return first;
}

} // namespace tl
