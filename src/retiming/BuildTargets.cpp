/*
 * Plans one build's outputs before any is written. The constructor looks once at the scenario file
 * and at each segment source. It then picks each output's header, and so its extension, and claims
 * each upper-cased file name for its entry. RefuseOutputsOverReadFiles compares every planned file
 * with the files read. CheckBeforeWrite repeats the claim and the comparison only when the file
 * about to be written differs from the planned one.
 */
#include "retiming/BuildTargets.h"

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

std::vector<std::string> SegmentSourcePaths(const TTeXtruct& project, const std::string& name,
                                            const std::string& scenarioFolder)
{
    TStringList segments;
    project.ReadList(keys::SegmentsPath(name), segments);
    std::vector<std::string> paths;
    paths.reserve(static_cast<size_t>(segments.Count()));
    // The source column is joined to the folder as it stands: untrimmed, and with no separator
    // added.
    for (const std::string& line : segments.Items())
        paths.push_back(scenarioFolder + std::string(SegmentSource(line)));
    return paths;
}

OutputPlan::OutputPlan(const TTeXtruct& project, const TStringList& names, const std::string& outputFolder,
                       const std::string& scenarioFolder, bool pureSrtOutput)
    : entries_(names.Items())
{
    // Files not there now (a missing source) are no file to keep; their load fails later.
    const auto look = [this](const std::string& path, bool scenario) {
        FileFacts facts;
        // The scenario is looked at first, so a source at its path stays marked as the scenario. A
        // source listed by several segments is looked at only once.
        if (!reads_.count(path) && StatFile(path, facts))
            reads_.emplace(path, ReadFile{facts, scenario});
    };
    look(project.FileName(), true);
    const bool scenarioHeader = !project.ReadText(keys::SsaHeader).empty();
    for (const std::string& name : entries_) {
        bool header = !pureSrtOutput && scenarioHeader;
        for (const std::string& source : SegmentSourcePaths(project, name, scenarioFolder)) {
            // Every source is looked at, even after the header is settled, because
            // RefuseOutputsOverReadFiles compares against all of them.
            look(source, false);
            header = header || (!pureSrtOutput && GivesHeader(source));
        }
        files_.push_back(ScriptFileNameWithHeader(outputFolder + name, header));
        // Claimed after the push, so files_[i] and entries_[i] belong to the same output.
        Claim(name, files_.back());
    }
}

// Whether reading `source` gives a header: an SSA or ASS file does unless it is empty. A file
// that cannot be read stops the build before its output is written, whatever is guessed here.
bool OutputPlan::GivesHeader(const std::string& source) const
{
    try {
        if (FormatOf(source) != ScriptFormat::Ssa)
            return false;
    } catch (const Exception&) {
        return false; // no supported kind: refused when it is loaded
    }
    const auto it = reads_.find(source);
    // A source that was not found, and so has no entry, counts as giving a header. Only a regular
    // file of size 0 gives none.
    return !(it != reads_.end() && it->second.facts.regular && it->second.facts.size == 0);
}

void OutputPlan::Claim(const std::string& entry, const std::string& file)
{
    // The first entry keeps the file. For example, "Ep1.ssa" and then "EP1.SSA" collide once
    // upper-cased and raise an error naming both entries.
    const auto [it, added] = claims_.emplace(UpperCaseAscii(file), entry);
    if (!added)
        RaiseError("Выходные файлы \"" + it->second + "\" и \"" + entry + "\" попадают в один и тот же файл \"" +
                   file + "\"!");
}

void OutputPlan::RefuseOverReadFile(const std::string& file) const
{
    FileFacts output;
    // An output that is not there yet cannot be one of the files read.
    if (!StatFile(file, output))
        return;
    for (const auto& [path, read] : reads_)
        if (read.facts.SameFileAs(output))
            RaiseError("Выходной файл \"" + file + "\" заменил бы " +
                       (read.scenario ? "файл сценария" : "исходный файл") + " \"" + path + "\"!");
}

void OutputPlan::RefuseOutputsOverReadFiles() const
{
    for (const std::string& file : files_)
        RefuseOverReadFile(file);
}

void OutputPlan::CheckBeforeWrite(size_t index, const std::string& file)
{
    // The planned file was already claimed and compared.
    if (file == files_[index])
        return;
    Claim(entries_[index], file);
    RefuseOverReadFile(file);
}

} // namespace tl
