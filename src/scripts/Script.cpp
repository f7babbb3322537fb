/*
 * Picks the reader from the file's extension and fills a script either from a file or from bytes
 * already in memory. After a successful read, Opened records the name and marks the script as
 * save-on-free but not writable, so Save does nothing for it. Only CreateNew gives a writable
 * script. TScript reuses the same read path through its own factories.
 */
#include "scripts/Script.h"

#include "platform/Exceptions.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "scripts/ReadErrors.h"
#include "scripts/ScriptFile.h"
#include "scripts/SrtReader.h"
#include "scripts/SsaReader.h"

namespace tl {

ScriptFormat FormatOf(const std::string& fileName)
{
    // The extension is upper-cased, so ".srt", ".Ass" and ".SSA" all match. A name with any other
    // extension, or none, throws.
    const std::string ext = UpperCaseAscii(ExtractFileExt(fileName));
    if (ext == ".SRT")
        return ScriptFormat::Srt;
    if (ext == ".SSA" || ext == ".ASS")
        return ScriptFormat::Ssa;
    throw Exception(UnsupportedFormatMessage(fileName));
}

std::unique_ptr<TSrtScript> TSrtScript::CreateNew(std::string fileName)
{
    auto script = std::make_unique<TSrtScript>();
    script->FFileName = std::move(fileName);
    // This is the only factory that sets FWritable, so only a script made here is ever written by
    // Save.
    script->FSaveOnFree = true;
    script->FWritable = true;
    return script;
}

std::unique_ptr<TSrtScript> TSrtScript::Create(const std::string& fileName)
{
    auto script = std::make_unique<TSrtScript>();
    // If the read throws, the unique_ptr releases the script and nothing is returned.
    script->ReadFile(fileName);
    return script;
}

std::unique_ptr<TSrtScript> TSrtScript::CreateFromBytes(const std::string& fileName,
                                                        std::string_view bytes)
{
    auto script = std::make_unique<TSrtScript>();
    script->ReadBytes(fileName, bytes);
    return script;
}

std::unique_ptr<TScript> TScript::Create(const std::string& fileName)
{
    auto script = std::make_unique<TScript>();
    script->ReadFile(fileName);
    return script;
}

std::unique_ptr<TScript> TScript::CreateFromBytes(const std::string& fileName,
                                                  std::string_view bytes)
{
    auto script = std::make_unique<TScript>();
    script->ReadBytes(fileName, bytes);
    return script;
}

void TSrtScript::ReadFile(const std::string& fileName)
{
    ReadScriptFile(fileName, *this, FHeader);
    Opened(fileName);
}

void TSrtScript::ReadBytes(const std::string& fileName, std::string_view bytes)
{
    // FormatOf runs first, so an unsupported name throws before any bytes are read. The SRT reader
    // takes no header, so FHeader stays empty.
    if (FormatOf(fileName) == ScriptFormat::Srt)
        ReadSrt(fileName, bytes, *this);
    else
        ReadSsa(fileName, bytes, *this, FHeader);
    Opened(fileName);
}

void TSrtScript::Opened(const std::string& fileName)
{
    // Opened runs only after a read has succeeded.
    FFileName = fileName;
    FSaveOnFree = true;
    FWritable = false;
}

// The result is empty when the line has fewer than nine commas.
std::string TSrtScript::PhraseText(int index) const { return std::string(PhraseTextOf(Get(index))); }

void TSrtScript::Save()
{
    if (!FWritable)
        return;
    // The renamed name is stored before the write, so it stays even if the write fails.
    FFileName = ScriptFileName(FFileName, FHeader);
    WriteScriptFile(FFileName, FHeader, *this);
}

} // namespace tl
