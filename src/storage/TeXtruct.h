#pragma once
// The system's store: an INI text file addressed by paths of the form section "/" key, with
// integer, Boolean, string, "/"-joined list and "{{/n}}"-joined multi-line values.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/StringList.h"
#include "storage/MemIniFile.h"

namespace tl {

class TTeXtruct : public TMemIniFile {
public:
    // Reads an existing file or creates a missing one empty at once; with MissingFile::Refuse a
    // missing file is not made but fails as one that cannot be read. With FileText::Scenario an
    // existing file's text is checked as it is read, and one that the store would not write back
    // as it read it is refused with Exception "Файл "%s" - не сценарий: ..." and left as it is.
    // EFOpenError "Unable to open file "%s"" / EFCreateError "Unable to create file "%s"".
    explicit TTeXtruct(std::string fileName, MissingFile missing = MissingFile::Create,
                       FileText text = FileText::Any);
    // A store parsed from bytes in memory, as opening a file of those bytes would parse them;
    // nothing on disk is touched until Flush. The file was never read nor written, so the store
    // counts as changed until it is flushed.
    static TTeXtruct FromBytes(std::string fileName, std::string_view text);

    // The text that Flush writes.
    std::string ToBytes() const { return Text(); }
    // Flush without the file: the memory is rebuilt as after a flush; returns the text.
    std::string FlushToBytes() { return UpdateInMemory(); }

    // The text after the last "/", or the whole path.
    static std::string KeyOf(std::string_view path);
    // The text before the last "/", or "Root" when the path holds none.
    static std::string SectionOf(std::string_view path);

    int32_t ReadInt(std::string_view path) const;     // 0 when missing or no integer
    bool ReadBool(std::string_view path) const;       // any integer other than 0 is true
    std::string ReadStr(std::string_view path) const; // empty when missing
    // The empty value removes the key. Every write ends here: a section or key name that the
    // file would not give back, and a value with a line end or another control byte but tab, is
    // refused with Exception naming it, and the store stays as it was.
    void WriteStr(std::string_view path, std::string_view value);
    void WriteInt(std::string_view path, int32_t value);
    void WriteBool(std::string_view path, bool value);

    // Items joined by "/"; no escaping, so an item holding "/" reads back as two. An item that is
    // no storable text is refused naming that item.
    void ReadList(std::string_view path, TStringList& list) const;
    void ReadList(std::string_view path, std::vector<std::string>& items) const;
    void WriteList(std::string_view path, const TStringList& list);
    void WriteList(std::string_view path, const std::vector<std::string>& items);

    // Lines joined by "{{/n}}"; a line that is no storable text is refused naming that line.
    void ReadLines(std::string_view path, TStringList& list) const;
    void ReadLines(std::string_view path, std::vector<std::string>& lines) const;
    // The lines with CR LF between them, outer blanks and empty lines trimmed.
    std::string ReadText(std::string_view path) const;
    void WriteLines(std::string_view path, const TStringList& list);
    void WriteLines(std::string_view path, const std::vector<std::string>& lines);

    // Writes the whole store to its file, changed or not, then rebuilds the memory from the
    // written lines; the store then counts as unchanged. EFCreateError when the file cannot be
    // written; the old file, the memory and the changed mark stay as they were.
    void Flush() { UpdateFile(); }

private:
    TTeXtruct(std::string fileName, std::string_view text, FromTextTag tag)
        : TMemIniFile(std::move(fileName), text, tag) {}
};

// Releases the store, flushing it first when its memory changed since the file was read or last
// written: a file that already holds everything is left alone, bytes and time, even when it is
// not in the store's own text form. When the flush throws, the store is kept open and the error
// propagates, so unsaved changes are not lost. An empty pointer is left alone.
void FreeStore(std::unique_ptr<TTeXtruct>& store);

} // namespace tl
