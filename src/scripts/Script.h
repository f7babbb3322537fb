#pragma once
// A subtitle script: one internal script line per phrase (scripts/ScriptLine.h), read from an
// SRT, SSA or ASS file and written as SRT (empty header) or SSA (with the header).
#include "platform/StringList.h"
#include "scripts/ScriptLine.h"
#include "scripts/TimeText.h"
#include "scripts/Writer.h"

#include <memory>
#include <string>
#include <string_view>

namespace tl {

class TSrtScript : public TStringList {
public:
    std::string FFileName;
    // Tells the owner that the script is to be saved before it is released; the destructor
    // itself never writes.
    bool FSaveOnFree = false;
    bool FWritable = false;
    // The SSA header up to and including the Format line of [Events]; empty means SRT.
    std::string FHeader;

    TSrtScript() = default;
    ~TSrtScript() override = default;

    // An empty, writable script; nothing is read or written. The build collects its outputs as
    // phrase tables (retiming/Build.cpp) and writes them with WriteScriptFile instead.
    static std::unique_ptr<TSrtScript> CreateNew(std::string fileName);
    // Reads the file, choosing the reader by the name's extension (.srt, .ssa, .ass, any case).
    static std::unique_ptr<TSrtScript> Create(const std::string& fileName);
    // The same from bytes already in memory; `fileName` picks the reader and names the file
    // in messages.
    static std::unique_ptr<TSrtScript> CreateFromBytes(const std::string& fileName,
                                                       std::string_view bytes);

    // Everything after the ninth comma of line `index`; EStringListError outside the list.
    std::string PhraseText(int index) const;

    // While writable: gives the name the extension .srt or .ssa, keeps it, and replaces that
    // file atomically (EInOutError with the system's text on failure). Otherwise does nothing.
    void Save();

protected:
    void ReadFile(const std::string& fileName);
    void ReadBytes(const std::string& fileName, std::string_view bytes);

private:
    void Opened(const std::string& fileName);
};

// The script of the developer window's lists; behaves as TSrtScript.
class TScript : public TSrtScript {
public:
    static std::unique_ptr<TScript> Create(const std::string& fileName);
    static std::unique_ptr<TScript> CreateFromBytes(const std::string& fileName,
                                                    std::string_view bytes);
};

} // namespace tl
