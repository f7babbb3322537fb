#include "scripts/Script.h"

#include "platform/Exceptions.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "scripts/ReadErrors.h"
#include "scripts/SrtReader.h"
#include "scripts/SsaReader.h"

namespace tl {
namespace {

enum class ScriptFormat { Srt, Ssa };

// Chosen by the extension alone, never by the content.
ScriptFormat FormatOf(const std::string& fileName)
{
    const std::string ext = UpperCaseAscii(ExtractFileExt(fileName));
    if (ext == ".SRT")
        return ScriptFormat::Srt;
    if (ext == ".SSA" || ext == ".ASS")
        return ScriptFormat::Ssa;
    throw Exception(UnsupportedFormatMessage(fileName));
}

} // namespace

std::unique_ptr<TSrtScript> TSrtScript::CreateNew(std::string fileName)
{
    auto script = std::make_unique<TSrtScript>();
    script->FFileName = std::move(fileName);
    script->FSaveOnFree = true;
    script->FWritable = true;
    return script;
}

std::unique_ptr<TSrtScript> TSrtScript::Create(const std::string& fileName)
{
    auto script = std::make_unique<TSrtScript>();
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
    const ScriptFormat format = FormatOf(fileName); // before the file is opened
    std::unique_ptr<FileChunks> file;
    try {
        file = std::make_unique<FileChunks>(fileName);
    } catch (const EInOutError& e) {
        throw Exception(OpenFailedMessage(fileName, e.Message()));
    }
    // Read piece by piece: a large file is never held whole beside its lines.
    ChunkedLineReader in([&](char* buffer, size_t capacity) { return file->Read(buffer, capacity); });
    if (format == ScriptFormat::Srt)
        ReadSrt(fileName, in, *this);
    else
        ReadSsa(fileName, in, file->Size(), *this, FHeader);
    Opened(fileName);
}

void TSrtScript::ReadBytes(const std::string& fileName, std::string_view bytes)
{
    if (FormatOf(fileName) == ScriptFormat::Srt)
        ReadSrt(fileName, bytes, *this);
    else
        ReadSsa(fileName, bytes, *this, FHeader);
    Opened(fileName);
}

void TSrtScript::Opened(const std::string& fileName)
{
    FFileName = fileName;
    FSaveOnFree = true;
    FWritable = false;
}

std::string TSrtScript::PhraseText(int index) const { return std::string(PhraseTextOf(Get(index))); }

void TSrtScript::Save()
{
    if (!FWritable)
        return;
    FFileName = ChangeFileExt(FFileName, FHeader.empty() ? ".srt" : ".ssa");
    WriteFileAtomic(FFileName, FHeader.empty() ? FormatSrtFile(*this) : FormatSsaFile(FHeader, *this));
}

} // namespace tl
