#include "storage/MemIniFile.h"

#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Strings.h"
#include "platform/Utf8.h"

namespace tl {

namespace {

constexpr size_t kNotFound = static_cast<size_t>(-1);

bool IsSearchable(std::string_view name) { return !name.empty() && name.front() != ';'; }

size_t FindSection(const TIniSections& sections, std::string_view name)
{
    if (!IsSearchable(name))
        return kNotFound;
    for (size_t i = 0; i < sections.size(); ++i)
        if (SameTextAscii(sections[i].Name, name))
            return i;
    return kNotFound;
}

size_t FindKey(const TIniSection& section, std::string_view name)
{
    if (!IsSearchable(name))
        return kNotFound;
    for (size_t i = 0; i < section.Entries.size(); ++i)
        if (SameTextAscii(section.Entries[i].Name, name))
            return i;
    return kNotFound;
}

std::string Unquoted(std::string_view value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return std::string(value.substr(1, value.size() - 2));
    if (value == "\"")
        return {};
    return std::string(value);
}

} // namespace

TIniSections ParseIniLines(const std::vector<std::string>& lines)
{
    TIniSections sections;
    for (const std::string& raw : lines) {
        const std::string_view line = Trim(raw);
        if (line.empty())
            continue;
        if (sections.empty() && line.front() == ';') {
            sections.push_back({std::string(line), true, {}});
        } else if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            sections.push_back({std::string(line.substr(1, line.size() - 2)), false, {}});
        } else if (sections.empty()) {
            // Lines before the first section that no comment line has opened belong nowhere.
        } else if (line.front() == ';') {
            sections.back().Entries.push_back({std::string(line), {}});
        } else if (const size_t eq = line.find('='); eq == std::string_view::npos) {
            sections.back().Entries.push_back({{}, std::string(line)});
        } else {
            sections.back().Entries.push_back(
                {std::string(Trim(line.substr(0, eq))), Unquoted(Trim(line.substr(eq + 1)))});
        }
    }
    return sections;
}

TIniSections ParseIniText(std::string_view text)
{
    // Editors that save UTF-8 with a byte-order mark would otherwise hide the first bracket line.
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        text.remove_prefix(kUtf8Bom.size());
    return ParseIniLines(SplitLines(text));
}

std::vector<std::string> IniTextLines(const TIniSections& sections)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < sections.size(); ++i) {
        const TIniSection& section = sections[i];
        lines.push_back(section.HeadBlock ? section.Name : "[" + section.Name + "]");
        for (const TIniEntry& entry : section.Entries)
            lines.push_back(entry.IsComment() ? entry.Name : entry.Name + "=" + entry.Value);
        if (i + 1 < sections.size() && !section.HeadBlock)
            lines.emplace_back();
    }
    return lines;
}

std::string JoinIniLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

TMemIniFile::TMemIniFile(std::string fileName, MissingFile missing) : fileName_(std::move(fileName))
{
    // Refused, a missing file is found by the read itself: a look before it would miss a file
    // that goes in between.
    if (missing == MissingFile::Refuse || FileExists(fileName_)) {
        ParseWholeFile(fileName_, [this](std::string_view text) { sections_ = ParseIniText(text); });
    } else {
        try {
            WriteFileAtomic(fileName_, {}, LinkRule::FollowLink);
        } catch (const EInOutError&) {
            throw FileCreateError(fileName_);
        }
    }
}

TMemIniFile::TMemIniFile(std::string fileName, std::string_view text, FromTextTag)
    : fileName_(std::move(fileName)), sections_(ParseIniText(text)), changed_(true)
{
}

std::string TMemIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const
{
    const size_t s = FindSection(sections_, section);
    if (s == kNotFound)
        return std::string(def);
    const size_t k = FindKey(sections_[s], key);
    if (k == kNotFound)
        return std::string(def);
    return sections_[s].Entries[k].Value;
}

void TMemIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    // A name beginning with ";" could never be found again, so each write would add another copy.
    if (!IsSearchable(section) || !IsSearchable(key))
        return;
    size_t s = FindSection(sections_, section);
    if (value.empty()) {
        if (s == kNotFound)
            return;
        const size_t k = FindKey(sections_[s], key);
        if (k == kNotFound)
            return;
        sections_[s].Entries.erase(sections_[s].Entries.begin() + static_cast<std::ptrdiff_t>(k));
        changed_ = true;
        return;
    }
    if (s == kNotFound) {
        sections_.push_back({std::string(section), false, {}});
        s = sections_.size() - 1;
    }
    TIniSection& target = sections_[s];
    const size_t k = FindKey(target, key);
    if (k == kNotFound)
        target.Entries.push_back({std::string(key), std::string(value)});
    else if (target.Entries[k].Value != value)
        target.Entries[k].Value = std::string(value);
    else
        return;
    changed_ = true;
}

int32_t TMemIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const
{
    std::string value = ReadString(section, key, {});
    if (value.empty())
        return def;
    if (value.size() >= 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X'))
        value.replace(0, 2, "$");
    int32_t result = 0;
    return TryStrToInt(value, result) ? result : def;
}

void TMemIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value)
{
    WriteString(section, key, IntToStr(value));
}

std::string TMemIniFile::Text() const { return JoinIniLines(IniTextLines(sections_)); }

void TMemIniFile::UpdateFile()
{
    const std::vector<std::string> lines = IniTextLines(sections_);
    try {
        WriteFileAtomic(fileName_, JoinIniLines(lines), LinkRule::FollowLink);
    } catch (const EInOutError&) {
        throw FileCreateError(fileName_);
    }
    sections_ = ParseIniLines(lines);
    changed_ = false;
}

std::string TMemIniFile::UpdateInMemory()
{
    const std::vector<std::string> lines = IniTextLines(sections_);
    std::string text = JoinIniLines(lines);
    sections_ = ParseIniLines(lines);
    return text;
}

} // namespace tl
