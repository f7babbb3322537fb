#include "storage/MemIniFile.h"

#include <algorithm>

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

// Editors that save UTF-8 with a byte-order mark would otherwise hide the first bracket line.
std::string_view WithoutBom(std::string_view text)
{
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        text.remove_prefix(kUtf8Bom.size());
    return text;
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

TIniLineKind IniLineKind(std::string_view line)
{
    if (line.empty())
        return TIniLineKind::Blank;
    if (line.front() == ';')
        return TIniLineKind::Comment;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
        return TIniLineKind::Section;
    return line.find('=') == std::string_view::npos ? TIniLineKind::Nameless : TIniLineKind::Key;
}

bool IsStorableText(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\t';
    });
}

TIniTextCheck CheckIniText(std::string_view text)
{
    LineReader reader(WithoutBom(text));
    // Whether a section or the head block has begun: lines before it belong nowhere.
    bool placed = false;
    for (size_t number = 1; !reader.AtEnd(); ++number) {
        const std::string_view line = reader.ReadLine();
        if (!IsStorableText(line))
            return {TIniTextFault::NoText, number};
        switch (IniLineKind(Trim(line))) {
        case TIniLineKind::Blank:
            break;
        case TIniLineKind::Section:
        case TIniLineKind::Comment:
            placed = true;
            break;
        case TIniLineKind::Key:
            if (!placed)
                return {TIniTextFault::BeforeFirstSection, number};
            break;
        case TIniLineKind::Nameless:
            return {placed ? TIniTextFault::NoKeyValue : TIniTextFault::BeforeFirstSection, number};
        }
    }
    return {};
}

TIniSections ParseIniLines(const std::vector<std::string>& lines)
{
    TIniSections sections;
    for (const std::string& raw : lines) {
        const std::string_view line = Trim(raw);
        const TIniLineKind kind = IniLineKind(line);
        if (kind == TIniLineKind::Blank)
            continue;
        if (kind == TIniLineKind::Section) {
            sections.push_back({std::string(line.substr(1, line.size() - 2)), false, {}});
        } else if (sections.empty()) {
            // A comment line starts the head block; lines before it belong nowhere.
            if (kind == TIniLineKind::Comment)
                sections.push_back({std::string(line), true, {}});
        } else if (kind == TIniLineKind::Comment) {
            sections.back().Entries.push_back({std::string(line), {}});
        } else if (kind == TIniLineKind::Nameless) {
            sections.back().Entries.push_back({{}, std::string(line)});
        } else {
            const size_t eq = line.find('=');
            sections.back().Entries.push_back(
                {std::string(Trim(line.substr(0, eq))), Unquoted(Trim(line.substr(eq + 1)))});
        }
    }
    return sections;
}

TIniSections ParseIniText(std::string_view text) { return ParseIniLines(SplitLines(WithoutBom(text))); }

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
    CheckStorable(section);
    CheckStorable(key);
    CheckStorable(value);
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

void TMemIniFile::CheckStorable(std::string_view text) const
{
    if (!IsStorableText(text))
        throw Exception("Нельзя сохранить в файл \"" + fileName_ +
                        "\" текст с переводом строки или управляющим символом: \"" + std::string(text) + "\".");
}

uint64_t TMemIniFile::NextOpening()
{
    static uint64_t openings = 0;
    return ++openings;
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
