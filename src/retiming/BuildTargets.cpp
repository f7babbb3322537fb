#include "retiming/BuildTargets.h"

#include <set>

#include "platform/Exceptions.h"
#include "platform/StringList.h"
#include "platform/Strings.h"
#include "retiming/Build.h"
#include "retiming/SegmentLine.h"
#include "scripts/ScriptFile.h"
#include "scripts/Writer.h"
#include "storage/Keys.h"
#include "storage/TeXtruct.h"

namespace tl {
namespace {

// Whether reading `path` gives a header: an SSA or ASS file does unless it is empty. A file
// that cannot be read stops the build before its output is written, whatever is guessed here.
bool SourceGivesHeader(const std::string& path)
{
    try {
        if (FormatOf(path) != ScriptFormat::Ssa)
            return false;
    } catch (const Exception&) {
        return false; // no supported kind: refused when it is loaded
    }
    FileFacts facts;
    return !(StatFile(path, facts) && facts.regular && facts.size == 0);
}

} // namespace

std::vector<std::string> SegmentSourcePaths(const TTeXtruct& project, const std::string& name,
                                            const std::string& scenarioFolder)
{
    TStringList segments;
    project.ReadList(keys::SegmentsPath(name), segments);
    std::vector<std::string> paths;
    paths.reserve(static_cast<size_t>(segments.Count()));
    for (const std::string& line : segments.Items())
        paths.push_back(scenarioFolder + std::string(SegmentSource(line)));
    return paths;
}

std::vector<std::string> PlannedOutputFiles(const TTeXtruct& project, const TStringList& names,
                                            const std::string& outputFolder, const std::string& scenarioFolder,
                                            bool pureSrtOutput)
{
    const bool scenarioHeader = !project.ReadText(keys::SsaHeader).empty();
    std::vector<std::string> files;
    for (const std::string& name : names.Items()) {
        bool ssa = false;
        if (!pureSrtOutput) {
            ssa = scenarioHeader;
            for (const std::string& source : SegmentSourcePaths(project, name, scenarioFolder)) {
                if (ssa)
                    break;
                ssa = SourceGivesHeader(source);
            }
        }
        files.push_back(ScriptFileName(outputFolder + name, ssa ? "SSA" : ""));
    }
    return files;
}

void OutputFileClaims::Claim(const std::string& entry, const std::string& file)
{
    const auto [it, added] = entries_.emplace(UpperCaseAscii(file), entry);
    if (!added)
        RaiseError("Выходные файлы \"" + it->second + "\" и \"" + entry + "\" попадают в один и тот же файл \"" +
                   file + "\"!");
}

ReadFiles::ReadFiles(const TTeXtruct& project, const TStringList& names, const std::string& scenarioFolder)
{
    const auto add = [this](const std::string& path, bool scenario) {
        FileFacts facts;
        if (StatFile(path, facts))
            files_.push_back({path, facts, scenario});
    };
    add(project.FileName(), true);
    std::set<std::string> sources;
    for (const std::string& name : names.Items())
        for (std::string& path : SegmentSourcePaths(project, name, scenarioFolder))
            sources.insert(std::move(path));
    for (const std::string& path : sources)
        add(path, false);
}

void ReadFiles::RefuseOutputOver(const std::string& outputFile) const
{
    FileFacts output;
    if (!StatFile(outputFile, output))
        return;
    for (const ReadFile& file : files_)
        if (file.facts.SameFileAs(output))
            RaiseError("Выходной файл \"" + outputFile + "\" заменил бы " +
                       (file.scenario ? "файл сценария" : "исходный файл") + " \"" + file.path + "\"!");
}

} // namespace tl
