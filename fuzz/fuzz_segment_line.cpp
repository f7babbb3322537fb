// Drives the segment-line readers and the mapping with arbitrary bytes, as a hand-edited
// scenario can hold them: a bad field may only raise the conversion error, and a mapped phrase
// the build accepts is never negative.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/Exceptions.h"
#include "retiming/SegmentLine.h"
#include "retiming/SegmentMapping.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    (void)tl::SegmentSource(line);
    (void)tl::SegmentSignedShiftText(line);
    tl::SegmentValues v;
    try {
        v = tl::ReadSegmentValues(line);
    } catch (const tl::EConvertError&) {
        return 0;
    }
    const tl::SegmentMapping seg = tl::MappingOf(v.t1, v.t2, v.shift, v.scale);
    (void)tl::CoveredReferenceSpan(v.t1, v.t2, v.shift, v.scale);
    // Phrase starts are never negative in a script; try the edges of the segment's span.
    const int64_t t2Edge = static_cast<int64_t>(v.t2) - 1;
    for (const int64_t wide : {int64_t{0}, int64_t{1}, int64_t{v.t1}, t2Edge, int64_t{INT32_MAX}}) {
        if (wide < 0 || wide > INT32_MAX)
            continue;
        const int32_t start = static_cast<int32_t>(wide);
        if (!tl::SegmentTakes(seg, start))
            continue;
        tl::MappedPhrase mapped;
        for (const int32_t duration : {0, 1000, INT32_MAX - start}) {
            if (tl::MapPhrase(seg, start, duration, mapped))
                FUZZ_CHECK(mapped.start >= 0 && mapped.duration >= 0);
        }
    }
    return 0;
}
