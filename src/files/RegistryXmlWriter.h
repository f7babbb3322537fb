#pragma once
// Writing a registry store file in its own layout, escaped so that every text reads back.
#include <string>

#include <pugixml.hpp>

namespace tl {

// The file's whole text for the tree in `doc`.
std::string RegistryXmlText(const pugi::xml_document& doc);

} // namespace tl
