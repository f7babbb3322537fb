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

std::string_view Unquoted(std::string_view value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    if (value == "\"")
        return {};
    return value;
}

// Where a line of INI text belongs, from its own form and the lines before it. The parse keeps
// what this says, the opening's check refuses what the parse would drop or change, and the
// writer quotes a value whose line would not read back: one reading of a line serves all three.
enum class LineRole {
    Blank,     // nothing but blanks: skipped
    Section,   // "[" name "]"
    HeadBlock, // a comment line before the first section: it names the head block
    Comment,   // a comment line further on
    Key,       // name "=" value
    Nameless,  // no "=": kept whole, written back behind a "="
    Dropped,   // any other line before the first section or head block
};

struct IniLine {
    LineRole role = LineRole::Blank;
    std::string_view name;  // of a section (between its brackets), a key, a comment or head block line
    std::string_view value; // of a key (trimmed, enclosing quotes off) or a nameless line
};

class LineWalk {
public:
    // A walk inside a section, for a line that is written there.
    static LineWalk InSection()
    {
        LineWalk walk;
        walk.placed_ = true;
        return walk;
    }

    // `raw` as cut from the text, not yet trimmed.
    IniLine Next(std::string_view raw)
    {
        const std::string_view line = Trim(raw);
        if (line.empty())
            return {};
        if (line.front() == ';') {
            const LineRole role = placed_ ? LineRole::Comment : LineRole::HeadBlock;
            placed_ = true;
            return {role, line, {}};
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            placed_ = true;
            return {LineRole::Section, line.substr(1, line.size() - 2), {}};
        }
        if (!placed_)
            return {LineRole::Dropped, {}, {}};
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return {LineRole::Nameless, {}, line};
        return {LineRole::Key, Trim(line.substr(0, eq)), Unquoted(Trim(line.substr(eq + 1)))};
    }

private:
    // Whether a section or the head block has begun: lines before it belong nowhere.
    bool placed_ = false;
};

void AddLine(TIniSections& sections, const IniLine& line)
{
    switch (line.role) {
    case LineRole::Blank:
    case LineRole::Dropped:
        break;
    case LineRole::Section:
        sections.push_back({std::string(line.name), false, {}});
        break;
    case LineRole::HeadBlock:
        sections.push_back({std::string(line.name), true, {}});
        break;
    case LineRole::Comment:
        sections.back().Entries.push_back({std::string(line.name), {}});
        break;
    case LineRole::Key:
    case LineRole::Nameless:
        sections.back().Entries.push_back({std::string(line.name), std::string(line.value)});
        break;
    }
}

// The line of an entry that is no comment: its value in one more pair of quotes where the line
// would not read back as this entry without them.
std::string EntryLine(const TIniEntry& entry)
{
    std::string line = entry.Name + "=" + entry.Value;
    const IniLine read = LineWalk::InSection().Next(line);
    if (read.role == LineRole::Key && read.name == entry.Name && read.value == entry.Value)
        return line;
    return entry.Name + "=\"" + entry.Value + "\"";
}

std::string NameRefusal(const std::string& fileName, std::string_view name, TNameFault fault)
{
    std::string why;
    switch (fault) {
    case TNameFault::None:
    case TNameFault::NoText:
        break;
    case TNameFault::Empty:
        why = "имя пустое";
        break;
    case TNameFault::Comment:
        why = "имя начинается с \";\"";
        break;
    case TNameFault::OuterBlank:
        why = "имя начинается или кончается пробелом или табуляцией";
        break;
    case TNameFault::EqualsSign:
        why = "в имени ключа есть \"=\"";
        break;
    }
    return "Нельзя сохранить в файл \"" + fileName + "\" имя \"" + std::string(name) + "\": " + why + ".";
}

// A file whose text the store would not write back as it read it (a subtitle script picked by a
// slip, a scenario saved as UTF-16) is refused before the store takes it: a scenario opened is
// written at once, and would turn the file into what little of it the store could keep.
void RefuseTextThatIsNoScenario(const std::string& fileName, std::string_view text)
{
    const TIniTextCheck check = CheckIniText(text);
    const std::string line = std::to_string(check.line);
    std::string why;
    switch (check.fault) {
    case TIniTextFault::None:
        return;
    case TIniTextFault::NoText:
        why = "в строке " + line + " есть байт, которого не бывает в тексте";
        break;
    case TIniTextFault::BeforeFirstSection:
        why = "строка " + line + " стоит до первой секции";
        break;
    case TIniTextFault::NoKeyValue:
        why = "строка " + line + " не вида \"ключ=значение\"";
        break;
    }
    throw Exception("Файл \"" + fileName + "\" - не сценарий: " + why + ". Файл не открыт и не изменён.");
}

} // namespace

bool IsStorableText(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\t';
    });
}

TNameFault SectionNameFault(std::string_view name)
{
    if (!IsStorableText(name))
        return TNameFault::NoText;
    if (name.empty())
        return TNameFault::Empty;
    return name.front() == ';' ? TNameFault::Comment : TNameFault::None;
}

TNameFault KeyNameFault(std::string_view name)
{
    const TNameFault fault = SectionNameFault(name);
    if (fault != TNameFault::None)
        return fault;
    if (Trim(name).size() != name.size())
        return TNameFault::OuterBlank;
    return name.find('=') == std::string_view::npos ? TNameFault::None : TNameFault::EqualsSign;
}

TIniTextCheck CheckIniText(std::string_view text)
{
    LineWalk walk;
    LineReader reader(WithoutBom(text));
    for (size_t number = 1; !reader.AtEnd(); ++number) {
        const std::string_view line = reader.ReadLine();
        if (!IsStorableText(line))
            return {TIniTextFault::NoText, number};
        switch (walk.Next(line).role) {
        case LineRole::Dropped:
            return {TIniTextFault::BeforeFirstSection, number};
        case LineRole::Nameless:
            return {TIniTextFault::NoKeyValue, number};
        default:
            break;
        }
    }
    return {};
}

TIniSections ParseIniLines(const std::vector<std::string>& lines)
{
    TIniSections sections;
    LineWalk walk;
    for (const std::string& line : lines)
        AddLine(sections, walk.Next(line));
    return sections;
}

TIniSections ParseIniText(std::string_view text)
{
    TIniSections sections;
    LineWalk walk;
    for (LineReader reader(WithoutBom(text)); !reader.AtEnd();)
        AddLine(sections, walk.Next(reader.ReadLine()));
    return sections;
}

std::vector<std::string> IniTextLines(const TIniSections& sections)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < sections.size(); ++i) {
        const TIniSection& section = sections[i];
        lines.push_back(section.HeadBlock ? section.Name : "[" + section.Name + "]");
        for (const TIniEntry& entry : section.Entries)
            lines.push_back(entry.IsComment() ? entry.Name : EntryLine(entry));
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

TMemIniFile::TMemIniFile(std::string fileName, MissingFile missing, FileText check) : fileName_(std::move(fileName))
{
    // Refused, a missing file is found by the read itself: a look before it would miss a file
    // that goes in between.
    if (missing == MissingFile::Create && !FileExists(fileName_)) {
        // Made only where nothing stands: a file that appears after the look is read as any
        // other, not replaced by an empty one.
        try {
            if (CreateNewFile(fileName_))
                return;
        } catch (const EInOutError&) {
            throw FileCreateError(fileName_);
        }
    }
    ParseWholeFile(fileName_, [this, check](std::string_view text) {
        if (check == FileText::Scenario)
            RefuseTextThatIsNoScenario(fileName_, text);
        sections_ = ParseIniText(text);
    });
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
    CheckName(section, SectionNameFault(section));
    CheckName(key, KeyNameFault(key));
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

void TMemIniFile::CheckName(std::string_view name, TNameFault fault) const
{
    // A name the file would not give back would be lost, or read back as another, at the next
    // opening; an empty one or one beginning with ";" could never be found, even in memory.
    if (fault == TNameFault::NoText)
        CheckStorable(name);
    else if (fault != TNameFault::None)
        throw Exception(NameRefusal(fileName_, name, fault));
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
