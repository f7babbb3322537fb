#pragma once
// An INI text file held whole in memory: sections and entries in file order, duplicates kept,
// looked up with ASCII case folding, written back in one fixed text form.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

// A key (name neither empty nor beginning with ";"), a comment (the whole line as its name, no
// value) or a nameless entry (empty name, the whole line as its value).
struct TIniEntry {
    std::string Name;
    std::string Value;

    bool IsComment() const { return !Name.empty() && Name.front() == ';'; }
    bool operator==(const TIniEntry&) const = default;
};

// An ordinary section is named by the text between its brackets. A head block is named by the
// comment line that stood before the first section of the file, and is written as that line.
struct TIniSection {
    std::string Name;
    bool HeadBlock = false;
    std::vector<TIniEntry> Entries;

    bool operator==(const TIniSection&) const = default;
};

using TIniSections = std::vector<TIniSection>;

// Whether a store can hold the text as a section, key or value: it holds no byte that its reader
// takes for a line end (CR, LF) nor any other control byte but tab, which no text holds.
bool IsStorableText(std::string_view text);

// Why the store cannot hold a name as a section or key name, such that a new store reading its
// file finds it again: a byte of no text (as IsStorableText), an empty name or one beginning with
// ";" (never found), and for a key outer blanks or tabs (trimmed) or a "=" (the name ends there).
// A section name is given back whatever else it holds: its reader takes all between the brackets.
enum class TNameFault { None, NoText, Empty, Comment, OuterBlank, EqualsSign };
TNameFault SectionNameFault(std::string_view name);
TNameFault KeyNameFault(std::string_view name);

// Why a file's text is no store that writes back what it read, and at which line (from 1, as
// an editor counts them): a byte of no text (a control byte but tab: UTF-16, binary data), a
// line before the first section or comment line (the store drops it), or a line there that is
// no section, comment or key line (the store writes it back behind a "="). Blanks, blank lines,
// line ends, enclosing quotes and a UTF-8 byte-order mark are the INI form, not faults.
enum class TIniTextFault { None, NoText, BeforeFirstSection, NoKeyValue };
struct TIniTextCheck {
    TIniTextFault fault = TIniTextFault::None;
    size_t line = 0;
};
TIniTextCheck CheckIniText(std::string_view text);

// Lines are trimmed (bytes 0..32 at both ends) and empty ones skipped; the lines themselves are
// not cut again, so a line holding a break stays one line.
TIniSections ParseIniLines(const std::vector<std::string>& lines);
// A file's text: a leading UTF-8 byte-order mark is skipped, then the text is cut into lines at
// CR LF, CR and LF and parsed as above.
TIniSections ParseIniText(std::string_view text);
// The written form: one line per section head and per entry, an empty line between sections
// except after a head block. A value that the parse would not give back as it stands (outer
// blanks or tabs, enclosing quotes, a lone quote, a "]" ending a line that a "[" begins) is
// written inside one more pair of quotes, which the parse takes off; every other value is
// written as it is.
std::vector<std::string> IniTextLines(const TIniSections& sections);
// Every line followed by one LF.
std::string JoinIniLines(const std::vector<std::string>& lines);

// What opening does with a file that is not there.
enum class MissingFile {
    Create, // made empty at once
    Refuse, // EFOpenError, as for a file that cannot be read; nothing is made
};

// What opening asks of the text of a file that is there.
enum class FileText {
    Any,      // whatever it holds, as the store reads it (the configuration)
    Scenario, // refused, and left as it is, where CheckIniText finds a fault
};

class TMemIniFile {
public:
    // Reads and parses an existing file, or creates a missing one empty at once (unless `missing`
    // refuses it); either way the store starts unchanged. EFOpenError / EFCreateError when that
    // fails; EFOpenError too for a file whose reading runs out of memory. With FileText::Scenario
    // the text read is checked before it is parsed: Exception "Файл "%s" - не сценарий: ..."
    // naming the file and the line at fault. The text checked is the text parsed, read once.
    explicit TMemIniFile(std::string fileName, MissingFile missing = MissingFile::Create,
                         FileText text = FileText::Any);
    virtual ~TMemIniFile() = default;
    TMemIniFile(const TMemIniFile&) = default;
    TMemIniFile& operator=(const TMemIniFile&) = default;
    TMemIniFile(TMemIniFile&&) noexcept = default;
    TMemIniFile& operator=(TMemIniFile&&) noexcept = default;

    const std::string& FileName() const { return fileName_; }
    const TIniSections& Sections() const { return sections_; }

    // The value of the first matching key of the first matching section, or `def`.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // Replaces, appends, or (for the empty value) removes the key. Marks the store changed only
    // when the memory changed: the same value again, or removing a missing key, leaves it as it
    // was. A section or key name with a fault (SectionNameFault, KeyNameFault) or a value that is
    // no storable text is refused with Exception naming it and the file; nothing changes then.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // "0x" in front means hexadecimal; a text that does not convert gives `def`.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);

    // Exception naming the text and the file when the text is no storable text (IsStorableText):
    // written as it is, it would split its line of the file, or make the file one that the
    // developer window refuses to open.
    void CheckStorable(std::string_view text) const;

    // The text UpdateFile would write.
    std::string Text() const;
    // Writes the whole text over the file (atomically), changed or not, then parses the written
    // lines again; the store then counts as unchanged. EFCreateError when the file cannot be
    // written; the memory and the changed mark then stay as they were.
    void UpdateFile();
    // UpdateFile without the file: rebuilds the memory the same way and returns the text. No
    // file is written, so the changed mark stays as it was.
    std::string UpdateInMemory();
    // Whether the memory has changed since the file was read or last written, so that a release
    // need not rewrite a file that already holds everything.
    bool Changed() const { return changed_; }
    // Which store this is: every store made from a file or from bytes gets a number of its own
    // (a copy keeps its original's), so one made where a freed store stood is told apart from it.
    uint64_t Opening() const { return opening_; }

protected:
    struct FromTextTag {};
    // Memory that never came from the file nor went to it: counts as changed.
    TMemIniFile(std::string fileName, std::string_view text, FromTextTag);

private:
    // Exception naming the name and the file unless `fault` is None; a byte of no text is
    // refused as CheckStorable refuses it.
    void CheckName(std::string_view name, TNameFault fault) const;

    std::string fileName_;
    TIniSections sections_;
    bool changed_ = false;
    uint64_t opening_ = NextOpening();

    static uint64_t NextOpening();
};

} // namespace tl
