#pragma once
// Reading a registry store file: pugixml's parse completed by the checks XML and the store ask.
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace tl {

// Parses `text` into `doc`, with references expanded and layout whitespace dropped.
// EXMLReadError naming `fileName` and the line and column of the fault; `doc` is then empty.
// std::bad_alloc when the parse runs out of memory.
void ReadRegistryXml(pugi::xml_document& doc, std::string_view text, const std::string& fileName);

} // namespace tl
