#pragma once
// The characters a registry store file may hold and the references it may use, as read.
#include <cstddef>
#include <string>
#include <string_view>

namespace tl {

// A fault found while reading a store file: its offset in the text and why.
struct ReadFault {
    ptrdiff_t offset;
    std::string reason;
};

// Raw bytes that XML forbids anywhere, and anything that is not UTF-8: ReadFault at the first.
void CheckCharacters(std::string_view text);

// Expands the five predefined entities and character references; any other reference is a
// ReadFault, since no entity can be declared. With `inText` a fault is placed at its
// reference, otherwise at `offset`.
std::string ExpandReferences(std::string_view raw, ptrdiff_t offset, bool inText);

} // namespace tl
