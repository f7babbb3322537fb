#include "files/RegistryStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Strings.h"

namespace tl {

namespace {

const char* const kRootElement = "XMLReg";
const char* const kKey = "Key";
const char* const kValue = "Value";
const char* const kName = "Name";
const char* const kType = "Type";

// ---- bytes and characters -------------------------------------------------------------

// Each byte becomes the character of the same code, in UTF-8.
std::string BytesToStored(std::string_view bytes)
{
    std::string r;
    r.reserve(bytes.size());
    for (unsigned char b : bytes) {
        if (b < 0x80) {
            r += static_cast<char>(b);
        } else {
            r += static_cast<char>(0xC0 | (b >> 6));
            r += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return r;
}

void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `i`; returns its length, or 0 when it is not valid UTF-8
// (overlong forms, surrogates and values above U+10FFFF included).
size_t DecodeUtf8(std::string_view s, size_t i, uint32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    size_t len;
    uint32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() - i < len)
        return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// Back from characters to bytes; a character above U+00FF has no byte.
std::string StoredToBytes(std::string_view stored, bool& exact)
{
    std::string r;
    r.reserve(stored.size());
    size_t i = 0;
    while (i < stored.size()) {
        uint32_t cp = 0;
        size_t len = DecodeUtf8(stored, i, cp);
        if (len == 0) {   // cannot come from a loaded file; keep the byte
            cp = static_cast<unsigned char>(stored[i]);
            len = 1;
        }
        if (cp > 0xFF) {
            exact = false;
            cp = '?';
        }
        r += static_cast<char>(cp);
        i += len;
    }
    return r;
}

void RequireNoNul(std::string_view s)
{
    if (s.find('\0') != std::string_view::npos)
        throw ERegistryException("Invalid registry data: a string holds the byte 0");
}

// ---- reading --------------------------------------------------------------------------

struct ReadFault {
    ptrdiff_t offset;
    std::string reason;
};

bool IsXmlWhitespace(std::string_view s)
{
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    return true;
}

// Raw bytes that XML forbids anywhere, and anything that is not UTF-8.
void CheckCharacters(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        uint32_t cp = 0;
        const size_t len = DecodeUtf8(text, i, cp);
        if (len == 0)
            throw ReadFault{static_cast<ptrdiff_t>(i), "invalid UTF-8"};
        if ((cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || cp == 0xFFFE || cp == 0xFFFF)
            throw ReadFault{static_cast<ptrdiff_t>(i), "character not allowed in XML"};
        i += len;
    }
}

// Character references may stand for control characters, which is how stored strings keep
// them; only the byte 0 has no form at all.
bool AllowedReference(uint32_t cp)
{
    return (cp >= 0x01 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Expands the five predefined entities and character references; any other reference is an
// error, since no entity can be declared. With `inText` a fault is placed at its reference,
// otherwise at `offset`.
std::string ExpandReferences(std::string_view raw, ptrdiff_t offset, bool inText)
{
    std::string r;
    r.reserve(raw.size());
    size_t i = 0;
    while (i < raw.size()) {
        if (raw[i] != '&') {
            r += raw[i++];
            continue;
        }
        const ptrdiff_t at = inText ? offset + static_cast<ptrdiff_t>(i) : offset;
        const size_t semi = raw.find(';', i);
        if (semi == std::string_view::npos)
            throw ReadFault{at, "unterminated reference"};
        const std::string_view ref = raw.substr(i + 1, semi - i - 1);
        if (ref == "lt") {
            r += '<';
        } else if (ref == "gt") {
            r += '>';
        } else if (ref == "amp") {
            r += '&';
        } else if (ref == "quot") {
            r += '"';
        } else if (ref == "apos") {
            r += '\'';
        } else if (ref.size() >= 2 && ref[0] == '#') {
            const bool hex = ref[1] == 'x';
            std::string_view digits = ref.substr(hex ? 2 : 1);
            if (digits.empty())
                throw ReadFault{at, "invalid character reference"};
            // Leading zeros are allowed in any number; the rest must fit a character.
            while (digits.size() > 1 && digits[0] == '0')
                digits.remove_prefix(1);
            if (digits.size() > 8)
                throw ReadFault{at, "invalid character reference"};
            uint32_t cp = 0;
            for (char c : digits) {
                int d;
                if (c >= '0' && c <= '9')
                    d = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    d = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    d = c - 'A' + 10;
                else
                    throw ReadFault{at, "invalid character reference"};
                cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(d);
            }
            if (!AllowedReference(cp))
                throw ReadFault{at, "invalid character reference"};
            AppendUtf8(r, cp);
        } else {
            throw ReadFault{at, "undefined entity"};
        }
        i = semi + 1;
    }
    return r;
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
    const size_t bom = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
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

// ---- writing --------------------------------------------------------------------------

void AppendCharRef(std::string& out, unsigned char c)
{
    out += "&#";
    out += IntToStr(c);
    out += ';';
}

void AppendEscaped(std::string& out, std::string_view s, bool attribute)
{
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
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
            if (c < 0x20)
                AppendCharRef(out, c);
            else
                out += ch;
        }
    }
}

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
                    if (HoldsText(node))
                        inlineRoot = node;
                    else
                        out += '\n';
                }
                node = child;
                ++depth;
                continue;
            }
            out += "/>";
            if (!inlineRoot)
                out += '\n';
        } else {
            AppendEscaped(out, node.value(), false);
        }
        for (;;) {
            if (node == top)
                return;
            if (pugi::xml_node next = node.next_sibling()) {
                node = next;
                break;
            }
            node = node.parent();
            --depth;
            if (!inlineRoot)
                out.append(2 * depth, ' ');
            out += "</";
            out += node.name();
            out += '>';
            if (inlineRoot == node)
                inlineRoot = pugi::xml_node();
            if (!inlineRoot)
                out += '\n';
            if (node == top)
                return;
        }
    }
}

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
    // The store file must be one we may also rewrite; anything but a plain file (a folder, a
    // FIFO that would never end) is refused the same way.
    const int fd = ::open(fileName_.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw FileOpenError(fileName_);
    struct stat st {};
    std::string text;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buf[1 << 16];
    while (ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok)
        throw FileOpenError(fileName_);
    Load(text);
}

TRegistryStore::TRegistryStore(std::string fileName, std::string_view text) : fileName_(std::move(fileName))
{
    Load(text);
}

void TRegistryStore::Load(std::string_view text)
{
    doc_.reset();
    current_ = pugi::xml_node();
    modified_ = false;
    try {
        CheckCharacters(text);
        // References are expanded by CheckDocument, after the parser's normalisation of
        // line ends and attribute whitespace, as XML orders it.
        const unsigned flags = pugi::parse_fragment | pugi::parse_declaration | pugi::parse_doctype |
                               pugi::parse_cdata | pugi::parse_eol | pugi::parse_wconv_attribute |
                               pugi::parse_ws_pcdata;
        const pugi::xml_parse_result res = doc_.load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
        if (!res)
            throw ReadFault{res.offset, res.description()};
        CheckDocument(doc_, text);
    } catch (const ReadFault& f) {
        doc_.reset();
        throw EXMLReadError(FaultText(fileName_, text, f));
    }
}

void TRegistryStore::SetRootKey(std::string_view name)
{
    rootKey_ = std::string(name);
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
    const bool absolute = !path.empty() && path[0] == '\\';
    pugi::xml_node key = absolute ? RootKeyNode(canCreate) : CurrentKey(canCreate);
    if (!key)
        return false;
    size_t pos = 0;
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
            if (!canCreate)
                return false;
            sub = AppendNamed(key, kKey, part);
            modified_ = true;
        }
        key = sub;
    }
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
    RequireNoNul(name);
    pugi::xml_node key = CurrentKey(true);
    pugi::xml_node v = FindChild(key, kValue, name);
    if (!v) {
        v = AppendNamed(key, kValue, name);
    } else {
        while (pugi::xml_node c = v.first_child())
            v.remove_child(c);
    }
    modified_ = true;
    return v;
}

void TRegistryStore::WriteString(std::string_view name, std::string_view value)
{
    RequireNoNul(value);
    pugi::xml_node v = ValueForWrite(name);
    pugi::xml_attribute type = v.attribute(kType);
    if (!type)
        type = v.append_attribute(kType);
    type.set_value("2");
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
    std::string out = "<?xml version=\"1.0\"?>\n";
    if (pugi::xml_node root = doc_.document_element())
        AppendTree(out, root);
    return out;
}

void TRegistryStore::Flush()
{
    if (!modified_)
        return;
    try {
        WriteFileAtomic(fileName_, SaveToText());
    } catch (const EInOutError&) {
        throw FileCreateError(fileName_);
    }
    modified_ = false;
}

} // namespace tl
