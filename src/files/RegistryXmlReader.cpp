#include "files/RegistryXmlReader.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <set>

#include "files/RegistryStore.h"
#include "files/RegistryXmlCharacters.h"
#include "files/RegistryXmlNames.h"
#include "platform/Numbers.h"
#include "platform/Strings.h"
#include "platform/Utf8.h"

namespace tl {

using namespace regxml;

namespace {

bool IsXmlWhitespace(std::string_view s)
{
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    return true;
}

bool IsElementContainer(pugi::xml_node element)
{
    return std::strcmp(element.name(), kKey) == 0 || std::strcmp(element.name(), kRootElement) == 0;
}

// Completes what the parser leaves to us: references, duplicate attributes, text that no
// well-formed document holds, and whitespace that only lays out child elements.
void CheckElement(pugi::xml_node element)
{
    const ptrdiff_t at = element.offset_debug();
    std::set<std::string_view> names;
    for (pugi::xml_attribute a : element.attributes()) {
        if (!names.insert(a.name()).second)
            throw ReadFault{at, "duplicate attribute"};
        const std::string_view raw = a.value();
        if (raw.find('<') != std::string_view::npos)
            throw ReadFault{at, "\"<\" in an attribute value"};
        if (raw.find('&') != std::string_view::npos)
            a.set_value(ExpandReferences(raw, at, false).c_str());
    }

    // Text is judged after its references are expanded, as a reader of what we write sees it;
    // CDATA becomes plain text, which the writer escapes.
    for (pugi::xml_node c = element.first_child(); c;) {
        const pugi::xml_node next = c.next_sibling();
        if (c.type() == pugi::node_pcdata) {
            const std::string_view raw = c.value();
            if (raw.find("]]>") != std::string_view::npos)
                throw ReadFault{c.offset_debug(), "\"]]>\" in text"};
            if (raw.find('&') != std::string_view::npos)
                c.set_value(ExpandReferences(raw, c.offset_debug(), true).c_str());
        } else if (c.type() == pugi::node_cdata) {
            element.insert_child_before(pugi::node_pcdata, c).set_value(c.value());
            element.remove_child(c);
        }
        c = next;
    }

    bool hasElement = false, hasText = false;
    for (pugi::xml_node c : element.children()) {
        if (c.type() == pugi::node_element)
            hasElement = true;
        else if (!IsXmlWhitespace(c.value()))
            hasText = true;
    }
    if (IsElementContainer(element) || (hasElement && !hasText)) {
        for (pugi::xml_node c = element.first_child(); c;) {
            const pugi::xml_node next = c.next_sibling();
            if (c.type() == pugi::node_pcdata && IsXmlWhitespace(c.value()))
                element.remove_child(c);
            c = next;
        }
    }
}

// Each level costs two blanks on every line below it, so a deep file would be written back
// many times its size; no store needs anywhere near this many levels.
constexpr size_t kMaxDepth = 256;

// Visits every element below `top` without recursion; `top` is at depth 1.
template <typename F>
void ForEachElement(pugi::xml_node top, F f)
{
    pugi::xml_node node = top;
    size_t depth = 1;
    for (;;) {
        if (depth > kMaxDepth)
            throw ReadFault{node.offset_debug(), "elements nested too deeply"};
        f(node);
        pugi::xml_node child = node.first_child();
        while (child && child.type() != pugi::node_element)
            child = child.next_sibling();
        if (child) {
            node = child;
            ++depth;
            continue;
        }
        for (;;) {
            if (node == top)
                return;
            pugi::xml_node next = node.next_sibling();
            while (next && next.type() != pugi::node_element)
                next = next.next_sibling();
            if (next) {
                node = next;
                break;
            }
            node = node.parent();
            --depth;
        }
    }
}

void CheckDocument(pugi::xml_document& doc, std::string_view text)
{
    const size_t bom = text.substr(0, kUtf8Bom.size()) == kUtf8Bom ? kUtf8Bom.size() : 0;
    pugi::xml_node root;
    bool first = true;
    for (pugi::xml_node c = doc.first_child(); c;) {
        const pugi::xml_node next = c.next_sibling();
        switch (c.type()) {
        case pugi::node_declaration: {
            // "<?xml" names the declaration only at the very start.
            if (!first || c.offset_debug() != static_cast<ptrdiff_t>(bom + 2))
                throw ReadFault{c.offset_debug(), "misplaced XML declaration"};
            const pugi::xml_attribute enc = c.attribute("encoding");
            if (enc && !SameTextAscii(enc.value(), "UTF-8"))
                throw ReadFault{c.offset_debug(), "encoding other than UTF-8"};
            doc.remove_child(c);   // written anew in the store's own form
            break;
        }
        case pugi::node_doctype:
            throw ReadFault{c.offset_debug(), "document type declarations are not accepted"};
        case pugi::node_element:
            if (root)
                throw ReadFault{c.offset_debug(), "more than one root element"};
            root = c;
            break;
        case pugi::node_pcdata:
            if (!IsXmlWhitespace(c.value()))
                throw ReadFault{c.offset_debug(), "text outside the root element"};
            doc.remove_child(c);
            break;
        default:
            throw ReadFault{c.offset_debug(), "content outside the root element"};
        }
        first = false;
        c = next;
    }
    if (!root)
        throw ReadFault{static_cast<ptrdiff_t>(text.size()), "no root element"};
    if (std::strcmp(root.name(), kRootElement) != 0)
        throw ReadFault{root.offset_debug(), "the root element is not XMLReg"};
    ForEachElement(root, CheckElement);
}

std::string FaultText(const std::string& fileName, std::string_view text, const ReadFault& f)
{
    size_t off = f.offset < 0 ? 0 : static_cast<size_t>(f.offset);
    if (off > text.size())
        off = text.size();
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < off; ++i)
        if (text[i] == '\n')
            ++line, lineStart = i + 1;
    return "Malformed registry file \"" + fileName + "\" (line " + IntToStr(static_cast<int64_t>(line)) +
           ", column " + IntToStr(static_cast<int64_t>(off - lineStart + 1)) + "): " + f.reason;
}

} // namespace

void ReadRegistryXml(pugi::xml_document& doc, std::string_view text, const std::string& fileName)
{
    doc.reset();
    try {
        CheckCharacters(text);
        // References are expanded by CheckDocument, after the parser's normalisation of
        // line ends and attribute whitespace, as XML orders it.
        const unsigned flags = pugi::parse_fragment | pugi::parse_declaration | pugi::parse_doctype |
                               pugi::parse_cdata | pugi::parse_eol | pugi::parse_wconv_attribute |
                               pugi::parse_ws_pcdata;
        const pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
        // Memory that ran out says nothing of the file: the caller names it as one it cannot open.
        if (res.status == pugi::status_out_of_memory)
            throw std::bad_alloc();
        if (!res)
            throw ReadFault{res.offset, res.description()};
        CheckDocument(doc, text);
    } catch (const ReadFault& f) {
        doc.reset();
        throw EXMLReadError(FaultText(fileName, text, f));
    }
}

} // namespace tl
