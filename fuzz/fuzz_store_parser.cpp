// Drives the store's parser with arbitrary bytes: parsing, the written form and the parse after a
// flush must agree, and no input may crash any reader.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "platform/Exceptions.h"
#include "storage/TeXtruct.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tl::TTeXtruct store = tl::TTeXtruct::FromBytes("fuzz.tlx", text);

    const std::string written = store.ToBytes();
    FUZZ_CHECK(store.FlushToBytes() == written);
    // Parsed values never hold a line break, so the memory after the flush is exactly what
    // opening the written text gives.
    const tl::TTeXtruct reopened = tl::TTeXtruct::FromBytes("fuzz.tlx", written);
    FUZZ_CHECK(reopened.Sections() == store.Sections());
    // The written form is a fixed point: what the store wrote, a new store writes again.
    FUZZ_CHECK(reopened.ToBytes() == written);
    // A text that the developer window opens is written back as one it opens again.
    if (tl::CheckIniText(text).fault == tl::TIniTextFault::None)
        FUZZ_CHECK(tl::CheckIniText(written).fault == tl::TIniTextFault::None);

    // Every reader on every key and section name that came out of the input.
    std::vector<std::string> items;
    for (const tl::TIniSection& section : store.Sections()) {
        for (const tl::TIniEntry& entry : section.Entries) {
            const std::string path = section.Name + "/" + entry.Name;
            (void)store.ReadInt(path);
            (void)store.ReadBool(path);
            (void)store.ReadText(path);
            store.ReadList(path, items);
            store.ReadLines(path, items);
            // Only keys are ever found; comments and nameless entries are not.
            if (entry.Name.find('/') == std::string::npos && !store.ReadStr(path).empty())
                FUZZ_CHECK(!entry.Name.empty() && !entry.IsComment());
        }
    }

    // Writing back a value that was read changes nothing in the written text; one under a name
    // the file would not give back, or with a control byte in its value, is refused, which
    // changes nothing either.
    tl::TTeXtruct copy = tl::TTeXtruct::FromBytes("fuzz.tlx", written);
    for (const tl::TIniSection& section : store.Sections())
        for (const tl::TIniEntry& entry : section.Entries)
            if (entry.Name.find('/') == std::string::npos) {
                const std::string path = section.Name + "/" + entry.Name;
                const std::string value = store.ReadStr(path);
                if (value.empty())
                    continue;
                const bool storable = tl::SectionNameFault(section.Name) == tl::TNameFault::None &&
                                      tl::KeyNameFault(entry.Name) == tl::TNameFault::None &&
                                      tl::IsStorableText(value);
                try {
                    copy.WriteStr(path, value);
                    FUZZ_CHECK(storable);
                } catch (const tl::Exception&) {
                    FUZZ_CHECK(!storable);
                }
            }
    FUZZ_CHECK(copy.ToBytes() == written);
    return 0;
}
