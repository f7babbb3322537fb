/*
 * Turns the document tree into the store's text: a fixed declaration line, then the root element,
 * walked without recursion. An element that holds only child elements goes on its own line,
 * indented two blanks per level. An element that holds any text node is written with its whole
 * subtree on one line. AppendEscaped writes markup characters as entities and control bytes as
 * decimal references, which the reader's ExpandReferences turns back into the same bytes.
 */
#include "files/RegistryXmlWriter.h"

#include <string_view>

#include "platform/Numbers.h"

namespace tl {

namespace {

void AppendCharRef(std::string& out, unsigned char c)
{
    out += "&#";
    // Decimal form, so a CR (13) becomes "&#13;".
    out += IntToStr(c);
    out += ';';
}

void AppendEscaped(std::string& out, std::string_view s, bool attribute)
{
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '<': out += "&lt;"; break;
        // Escaping '>' means a text holding "]]>" is never written literally, which the reader
        // would reject.
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        // Escaped in text too. An apostrophe stays literal, because attribute values are always
        // delimited by '"'.
        case '"': out += "&quot;"; break;
        case '\r': AppendCharRef(out, c); break;   // a reader turns a literal CR into LF
        case '\t':
        case '\n':
            if (attribute)   // a reader turns literal ones into blanks
                AppendCharRef(out, c);
            else
                out += ch;
            break;
        default:
            // Bytes from 0x80 up pass unchanged, so UTF-8 sequences are copied byte for byte.
            if (c < 0x20)
                AppendCharRef(out, c);
            else
                out += ch;
        }
    }
}

// The tag is left open; the caller closes it with '>' or "/>" depending on whether the element has
// children.
void AppendStartTag(std::string& out, pugi::xml_node e)
{
    out += '<';
    out += e.name();
    for (pugi::xml_attribute a : e.attributes()) {
        out += ' ';
        out += a.name();
        out += "=\"";
        AppendEscaped(out, a.value(), true);
        out += '"';
    }
}

// Any non-element child counts. Layout whitespace is already gone after the reader, so this means
// real text.
bool HoldsText(pugi::xml_node e)
{
    for (pugi::xml_node c : e.children())
        if (c.type() != pugi::node_element)
            return true;
    return false;
}

// One element per line, two blanks per level; an element that holds text is written on one
// line exactly as it stands, since added whitespace would change the text.
void AppendTree(std::string& out, pugi::xml_node top)
{
    // The element whose subtree is being written on one line; while it is set, no indentation or
    // line breaks are added.
    pugi::xml_node inlineRoot;
    size_t depth = 0;
    pugi::xml_node node = top;
    for (;;) {
        if (node.type() == pugi::node_element) {
            if (!inlineRoot)
                out.append(2 * depth, ' ');
            AppendStartTag(out, node);
            if (pugi::xml_node child = node.first_child()) {
                out += '>';
                if (!inlineRoot) {
                    // A Value at depth 2 holding "x" comes out as four blanks then `<Value
                    // Name="a">x</Value>` and a line break.
                    if (HoldsText(node))
                        inlineRoot = node;
                    else
                        out += '\n';
                }
                node = child;
                ++depth;
                continue;
            }
            // An element without children, text included, is written self-closed.
            out += "/>";
            if (!inlineRoot)
                out += '\n';
        } else {
            AppendEscaped(out, node.value(), false);
        }
        // Climbs from a node with no following sibling, writing the closing tag of each parent it
        // leaves.
        for (;;) {
            if (node == top)
                return;
            if (pugi::xml_node next = node.next_sibling()) {
                node = next;
                break;
            }
            node = node.parent();
            // Depth drops before indenting, so the closing tag lines up with its start tag.
            --depth;
            if (!inlineRoot)
                out.append(2 * depth, ' ');
            out += "</";
            out += node.name();
            out += '>';
            // Clearing inlineRoot at its own closing tag lets that tag's line break and later
            // indentation resume.
            if (inlineRoot == node)
                inlineRoot = pugi::xml_node();
            if (!inlineRoot)
                out += '\n';
            // The closing tag of `top` has just been written, so the walk is complete.
            if (node == top)
                return;
        }
    }
}

} // namespace

std::string RegistryXmlText(const pugi::xml_document& doc)
{
    std::string out = "<?xml version=\"1.0\"?>\n";
    // A document without a root element yields only the declaration line.
    if (pugi::xml_node root = doc.document_element())
        AppendTree(out, root);
    return out;
}

} // namespace tl
