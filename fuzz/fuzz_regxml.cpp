// Feeds outside bytes to the registry store reader. A store that reads must write a text
// that reads back to itself, and a value written into it must read back byte for byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "files/RegistryStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string once;
    try {
        tl::TRegistryStore store("reg.xml", text);
        FUZZ_CHECK(!store.Modified());
        once = store.SaveToText();
    } catch (const tl::EXMLReadError&) {
        return 0;
    }

    tl::TRegistryStore again("reg.xml", once);
    FUZZ_CHECK(again.SaveToText() == once);

    // The input's own bytes, less the one byte no stored string can hold, as name and value.
    std::string value(text.substr(0, 256));
    for (char& c : value)
        if (c == '\0')
            c = ' ';
    again.SetRootKey("HKEY_CLASSES_ROOT");
    again.OpenKey("\\.tlx\\" + value.substr(0, 16), true);
    again.WriteInteger("n", static_cast<int32_t>(size));
    again.WriteString(value, value);

    tl::TRegistryStore third("reg.xml", again.SaveToText());
    third.SetRootKey("HKEY_CLASSES_ROOT");
    FUZZ_CHECK(third.OpenKey("\\.tlx\\" + value.substr(0, 16), false));
    bool exact = false;
    FUZZ_CHECK(third.ReadString(value, &exact) == value && exact);
    return 0;
}
