#pragma once
// The registry store kept in one XML file: keys as nested Key elements with a Name, values as
// Value elements with a Name and a Type ("1" integer, "2" string). Strings are bytes; each
// byte is stored as the character of the same code, so any byte string reads back unchanged.
#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "platform/Exceptions.h"

namespace tl {

// A store file that is not well-formed XML, not UTF-8, or not a registry store.
class EXMLReadError : public Exception { using Exception::Exception; };

class TRegistryStore {
public:
    // Reads `fileName`; a missing file is an empty store. EFOpenError when the file exists
    // but cannot be opened for reading and writing, or does not fit in memory; EXMLReadError
    // when it is malformed.
    explicit TRegistryStore(std::string fileName);
    // A store read from `text` that Flush would write to `fileName`.
    TRegistryStore(std::string fileName, std::string_view text);
    TRegistryStore(const TRegistryStore&) = delete;
    TRegistryStore& operator=(const TRegistryStore&) = delete;

    // Paths beginning with "\" start at this key's element below the root element.
    void SetRootKey(std::string_view name);
    // Components are separated by "\"; with `canCreate` every missing one is appended to its
    // parent. The opened key becomes the current key. False when a key is missing.
    bool OpenKey(std::string_view path, bool canCreate);

    // In the current key; an empty name is the key's default value. Every write marks the
    // store changed, even when the data stays the same.
    void WriteString(std::string_view name, std::string_view value);
    void WriteInteger(std::string_view name, int32_t value);
    bool ValueExists(std::string_view name) const;
    // The value's text, empty when it has none or is missing. ERegistryException when the
    // value holds data of another type. `exact` turns false when the text holds a character
    // above U+00FF, which has no byte and reads as "?".
    std::string ReadString(std::string_view name, bool* exact = nullptr) const;

    bool Modified() const { return modified_; }
    // Writes the file whole when anything was created or written since it was read; a failed
    // write leaves the old file and the store as they were. EFCreateError.
    void Flush();
    // The file's text.
    std::string SaveToText() const;

private:
    void Load(std::string_view text);
    pugi::xml_node RootKeyNode(bool create);
    pugi::xml_node CurrentKey(bool create);
    pugi::xml_node FindValue(std::string_view name) const;
    pugi::xml_node ValueForWrite(std::string_view name);

    std::string fileName_;
    std::string rootKey_ = "HKEY_CURRENT_USER";
    pugi::xml_document doc_;
    pugi::xml_node current_;   // empty: the root key
    bool modified_ = false;
};

} // namespace tl
