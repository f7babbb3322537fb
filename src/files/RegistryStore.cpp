/*
 * Keeps a registry in a pugixml document, with keys as nested elements and values as their
 * children. Both are found by names compared in their stored form, ignoring ASCII case. OpenKey
 * walks a backslash path from the root key or the current key and sets current_. Reads and writes
 * then use current_, or the root key when current_ is empty. Every change sets modified_, and
 * Flush clears it after writing the whole file.
 */
#include "files/RegistryStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "files/RegistryBytes.h"
#include "files/RegistryXmlNames.h"
#include "files/RegistryXmlReader.h"
#include "files/RegistryXmlWriter.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Strings.h"

namespace tl {

using namespace regxml;

namespace {

// Passing in an empty parent gives an empty result, so a lookup below a missing key also finds
// nothing. The first match wins, so a later duplicate name is never found.
pugi::xml_node FindChild(pugi::xml_node parent, const char* element, std::string_view name)
{
    if (!parent)
        return {};
    const std::string stored = BytesToStored(name);
    for (pugi::xml_node c : parent.children(element))
        if (SameTextAscii(c.attribute(kName).value(), stored))
            return c;
    return {};
}

pugi::xml_node AppendNamed(pugi::xml_node parent, const char* element, std::string_view name)
{
    pugi::xml_node n = parent.append_child(element);
    n.append_attribute(kName).set_value(BytesToStored(name).c_str());
    return n;
}

// Only text and CDATA children are joined, so a comment between two text pieces drops out.
std::string TextOf(pugi::xml_node e)
{
    std::string r;
    for (pugi::xml_node c : e.children())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            r += c.value();
    return r;
}

} // namespace

TRegistryStore::TRegistryStore(std::string fileName) : fileName_(std::move(fileName))
{
    if (!FileExists(fileName_)) {
        doc_.append_child(kRootElement);
        return;
    }
    // The store file must be one we may also rewrite, asked with the effective rights that an
    // open for writing would use. The read refuses anything but a plain file (a folder, a FIFO
    // that would never end) without waiting.
    if (::faccessat(AT_FDCWD, fileName_.c_str(), W_OK, AT_EACCESS) != 0)
        throw FileOpenError(fileName_);
    ParseWholeFile(fileName_, [this](std::string_view text) { Load(text); });
}

TRegistryStore::TRegistryStore(std::string fileName, std::string_view text) : fileName_(std::move(fileName))
{
    Load(text);
}

void TRegistryStore::Load(std::string_view text)
{
    // No node from an earlier document may stay as the current key. A freshly loaded store counts
    // as unchanged.
    current_ = pugi::xml_node();
    modified_ = false;
    ReadRegistryXml(doc_, text, fileName_);
}

void TRegistryStore::SetRootKey(std::string_view name)
{
    rootKey_ = std::string(name);
    // Clearing current_ makes relative paths and value access start again from the new root key.
    current_ = pugi::xml_node();
}

pugi::xml_node TRegistryStore::RootKeyNode(bool create)
{
    pugi::xml_node root = doc_.document_element();
    pugi::xml_node key = FindChild(root, kKey, rootKey_);
    if (!key && create) {
        key = AppendNamed(root, kKey, rootKey_);
        modified_ = true;
    }
    return key;
}

pugi::xml_node TRegistryStore::CurrentKey(bool create)
{
    return current_ ? current_ : RootKeyNode(create);
}

bool TRegistryStore::OpenKey(std::string_view path, bool canCreate)
{
    // "\\.tlx" starts at the root key, while ".tlx\\x" continues from the current key.
    const bool absolute = !path.empty() && path[0] == '\\';
    pugi::xml_node key = absolute ? RootKeyNode(canCreate) : CurrentKey(canCreate);
    if (!key)
        return false;
    size_t pos = 0;
    // `<=` lets the last component be read. Empty parts, from leading, trailing or doubled
    // backslashes, are skipped, so "\\a\\\\b" opens "a" and then "b".
    while (pos <= path.size()) {
        size_t end = path.find('\\', pos);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty())
            continue;
        RequireNoNul(part);
        pugi::xml_node sub = FindChild(key, kKey, part);
        if (!sub) {
            // On failure current_ is left as it was, even though keys that were created earlier on
            // the path stay.
            if (!canCreate)
                return false;
            sub = AppendNamed(key, kKey, part);
            modified_ = true;
        }
        key = sub;
    }
    // A path with no components, such as "\\", opens the root key itself.
    current_ = key;
    return true;
}

pugi::xml_node TRegistryStore::FindValue(std::string_view name) const
{
    pugi::xml_node key = current_ ? current_ : FindChild(doc_.document_element(), kKey, rootKey_);
    return FindChild(key, kValue, name);
}

pugi::xml_node TRegistryStore::ValueForWrite(std::string_view name)
{
    // Names are checked before anything is created, so a refused name leaves the document
    // unchanged.
    RequireNoNul(name);
    pugi::xml_node key = CurrentKey(true);
    pugi::xml_node v = FindChild(key, kValue, name);
    if (!v) {
        v = AppendNamed(key, kValue, name);
    } else {
        // An existing value keeps its element and attributes but loses all of its children before
        // new text is added.
        while (pugi::xml_node c = v.first_child())
            v.remove_child(c);
    }
    modified_ = true;
    return v;
}

void TRegistryStore::WriteString(std::string_view name, std::string_view value)
{
    // The value is checked before ValueForWrite, so a refused value leaves the stored one intact.
    RequireNoNul(value);
    pugi::xml_node v = ValueForWrite(name);
    pugi::xml_attribute type = v.attribute(kType);
    if (!type)
        type = v.append_attribute(kType);
    type.set_value("2");
    // An empty string gets no text node and reads back as "".
    if (!value.empty())
        v.append_child(pugi::node_pcdata).set_value(BytesToStored(value).c_str());
}

void TRegistryStore::WriteInteger(std::string_view name, int32_t value)
{
    pugi::xml_node v = ValueForWrite(name);
    pugi::xml_attribute type = v.attribute(kType);
    if (!type)
        type = v.append_attribute(kType);
    type.set_value("1");
    v.append_child(pugi::node_pcdata).set_value(IntToStr(value).c_str());
}

bool TRegistryStore::ValueExists(std::string_view name) const
{
    return static_cast<bool>(FindValue(name));
}

std::string TRegistryStore::ReadString(std::string_view name, bool* exact) const
{
    if (exact)
        *exact = true;
    const pugi::xml_node v = FindValue(name);
    if (!v)
        return std::string();
    const std::string text = TextOf(v);
    // A value with no text returns before the type check, so an empty integer value reads as ""
    // without an error.
    if (text.empty())
        return std::string();
    if (std::strcmp(v.attribute(kType).value(), "2") != 0)
        throw ERegistryException("Invalid registry data type: \"" + std::string(name) + "\"");
    bool allBytes = true;
    std::string bytes = StoredToBytes(text, allBytes);
    if (exact)
        *exact = allBytes;
    return bytes;
}

std::string TRegistryStore::SaveToText() const
{
    return RegistryXmlText(doc_);
}

void TRegistryStore::Flush()
{
    if (!modified_)
        return;
    try {
        WriteFileAtomic(fileName_, SaveToText());
    } catch (const EInOutError&) {
        // modified_ stays true here, so a later Flush tries the write again.
        throw FileCreateError(fileName_);
    }
    modified_ = false;
}

} // namespace tl
