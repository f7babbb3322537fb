/*
 * Maps paths onto the section and key of the INI store it derives from: the text after the last
 * "/" is the key, the rest the section, or "Root" when no "/" stands. Every typed read and write
 * ends in ReadStr or WriteStr, so integers, Booleans, lists and line blocks are each stored as one
 * string value. Lists and line blocks are joined with a separator on writing and turned back into
 * line breaks for SplitLines on reading. FreeStore writes a changed store out before dropping it.
 */
#include "storage/TeXtruct.h"

#include "platform/Strings.h"

namespace tl {

namespace {

constexpr std::string_view kListSeparator = "/";
constexpr std::string_view kLineSeparator = "{{/n}}";

// Each piece is checked before they are joined, so that a refusal names the piece at fault.
std::string Joined(const TMemIniFile& store, const std::vector<std::string>& items, std::string_view separator)
{
    for (const std::string& item : items)
        store.CheckStorable(item);
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += separator;
        text += items[i];
    }
    return text;
}

void Refill(TStringList& list, std::vector<std::string> items)
{
    list.Clear();
    for (std::string& item : items)
        list.Add(std::move(item));
}

} // namespace

TTeXtruct::TTeXtruct(std::string fileName, MissingFile missing, FileText text)
    : TMemIniFile(std::move(fileName), missing, text)
{
}

TTeXtruct TTeXtruct::FromBytes(std::string fileName, std::string_view text)
{
    // The tag selects the private constructor over the file-opening one.
    return TTeXtruct(std::move(fileName), text, FromTextTag{});
}

std::string TTeXtruct::KeyOf(std::string_view path)
{
    // Only the last "/" splits, so "a/b/c" gives section "a/b" and key "c"; "Rip/Script List"
    // gives section "Rip" and key "Script List".
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string TTeXtruct::SectionOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string("Root") : std::string(path.substr(0, slash));
}

int32_t TTeXtruct::ReadInt(std::string_view path) const
{
    // With default 0, a missing key, a text that does not convert and a stored 0 all read as 0,
    // and so as false through ReadBool.
    return ReadInteger(SectionOf(path), KeyOf(path), 0);
}

bool TTeXtruct::ReadBool(std::string_view path) const { return ReadInt(path) != 0; }

std::string TTeXtruct::ReadStr(std::string_view path) const
{
    return ReadString(SectionOf(path), KeyOf(path), {});
}

void TTeXtruct::WriteStr(std::string_view path, std::string_view value)
{
    WriteString(SectionOf(path), KeyOf(path), value);
}

void TTeXtruct::WriteInt(std::string_view path, int32_t value)
{
    WriteInteger(SectionOf(path), KeyOf(path), value);
}

void TTeXtruct::WriteBool(std::string_view path, bool value) { WriteInt(path, value ? 1 : 0); }

void TTeXtruct::ReadList(std::string_view path, std::vector<std::string>& items) const
{
    // Each "/" becomes a lone CR so that the usual line cutting yields the items.
    items = SplitLines(ReplaceAll(ReadStr(path), kListSeparator, "\r"));
}

void TTeXtruct::ReadList(std::string_view path, TStringList& list) const
{
    std::vector<std::string> items;
    ReadList(path, items);
    // Refill clears the list first, so no earlier item remains.
    Refill(list, std::move(items));
}

void TTeXtruct::WriteList(std::string_view path, const std::vector<std::string>& items)
{
    // An empty list joins to the empty text, which WriteStr takes as removing the key.
    WriteStr(path, Joined(*this, items, kListSeparator));
}

void TTeXtruct::WriteList(std::string_view path, const TStringList& list) { WriteList(path, list.Items()); }

void TTeXtruct::ReadLines(std::string_view path, std::vector<std::string>& lines) const
{
    // "a{{/n}}b" becomes "a", CR LF, "b" before the cut, giving the two lines "a" and "b".
    lines = SplitLines(ReplaceAll(ReadStr(path), kLineSeparator, "\r\n"));
}

void TTeXtruct::ReadLines(std::string_view path, TStringList& list) const
{
    std::vector<std::string> lines;
    ReadLines(path, lines);
    Refill(list, std::move(lines));
}

std::string TTeXtruct::ReadText(std::string_view path) const
{
    return std::string(Trim(ReplaceAll(ReadStr(path), kLineSeparator, "\r\n")));
}

void TTeXtruct::WriteLines(std::string_view path, const std::vector<std::string>& lines)
{
    WriteStr(path, Joined(*this, lines, kLineSeparator));
}

void TTeXtruct::WriteLines(std::string_view path, const TStringList& list) { WriteLines(path, list.Items()); }

void FreeStore(std::unique_ptr<TTeXtruct>& store)
{
    if (!store)
        return;
    if (store->Changed())
        store->Flush();
    store.reset();
}

} // namespace tl
