#include "retiming/Build.h"

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/Exceptions.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/StringList.h"
#include "retiming/SegmentLine.h"
#include "retiming/SegmentMapping.h"
#include "scripts/Script.h"
#include "scripts/ScriptLine.h"
#include "scripts/TimeText.h"
#include "storage/Keys.h"
#include "storage/TeXtruct.h"

namespace tl {

namespace {

constexpr const char* kStoppedCaption = "СБОРКА ПРЕРВАНА!";
constexpr const char* kEventsFormat =
    "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text";

// On Linux only "/" ends a folder: a ":" or "\" in a folder name must not cut the scenario's
// path in the wrong place.
std::string ScenarioFolder(const std::string& scenario) { return FolderPartOf(scenario); }

// The scenario's path without its extension (the last "." of the file name part), plus "/".
std::string OutputFolder(const std::string& scenario)
{
    const size_t nameStart = FolderPartOf(scenario).size();
    const size_t dot = scenario.rfind('.');
    size_t end = dot != std::string::npos && dot >= nameStart ? dot : scenario.size();
    // Names like ".tlx", "..tlx" or "...tlx" would leave "", "." or "..": the outputs would land
    // among the sources or above them. Keeping the whole name instead makes the folder
    // creation fail on the scenario file itself, so the build stops before writing anything.
    const std::string_view stem(scenario.data() + nameStart, end - nameStart);
    if (stem.empty() || stem == "." || stem == "..")
        end = scenario.size();
    return scenario.substr(0, end) + "/";
}

void MakeOutputFolder(const std::string& folder)
{
    if (DirectoryExists(folder))
        return;
    std::string why;
    if (!CreateDir(folder, &why))
        RaiseError("Сбой при создании папки \"" + folder + "\". Сообщение об ошибке: \"" + why +
                   "\"");
}

// Adds to `output` every phrase of `source` that the segment takes, moved and scaled.
void MapSegment(const std::string& line, const TSrtScript& source, TSrtScript& output)
{
    const SegmentValues v = ReadSegmentValues(line);
    const SegmentMapping seg = MappingOf(v.t1, v.t2, v.shift, v.scale);
    for (const std::string& phrase : source.Items()) {
        const int32_t start = LineStart(phrase);
        const int32_t duration = LineDuration(phrase);
        if (!SegmentTakes(seg, start))
            continue;
        MappedPhrase mapped;
        // A hand-edited line can move a phrase before zero or past 32 bits; no internal
        // line can hold that, so the build refuses it instead of writing a broken time.
        // A start and a duration that each fit can still end past the range.
        if (!MapPhrase(seg, start, duration, mapped)
            || int64_t{mapped.start} + mapped.duration > INT32_MAX)
            RaiseError("Сегмент \"" + line + "\" переносит фразу со стартом " +
                       MsToSrtTime(start) + " за пределы допустимого времени.");
        output.Add(MakeScriptLine(mapped.start, mapped.duration, LineFields(phrase)));
    }
}

// One output file: its segments, header choice, sort and save. Nothing is written unless
// every segment went through.
void BuildOutput(TTeXtruct& project, const std::string& name, int index, int count,
                 const std::string& outputFolder, const std::string& scenarioFolder,
                 bool pureSrtOutput, BuildUi& ui)
{
    TStringList segments;
    project.ReadList(keys::SegmentsPath(name), segments);
    if (segments.Count() == 0)
        RaiseError("Не задано ни одного сегмента для файла \"" + name + "\"!");

    std::unique_ptr<TSrtScript> output = TSrtScript::CreateNew(outputFolder + name);
    output->FWritable = true;
    for (const std::string& line : segments.Items()) {
        std::unique_ptr<TSrtScript> source =
            TSrtScript::Create(scenarioFolder + std::string(SegmentSource(line)));
        if (output->FHeader.empty())
            output->FHeader = source->FHeader;
        MapSegment(line, *source, *output);
        source.reset();
        ui.SetProgress(count - 1, index);
        ui.ProcessMessages();
    }

    const std::string header = project.ReadText(keys::SsaHeader);
    if (!header.empty())
        output->FHeader = header + "\r\n\r\n[Events]\r\n" + kEventsFormat;
    if (pureSrtOutput)
        output->FHeader.clear();
    output->Sort();
    output->Save();
}

void ReportStop(const std::string& message, BuildUi& ui)
{
    ui.HideProgress();
    ui.HideActiveForm();
    ui.ProcessMessages();
    ui.ShowMessageWindow(kStoppedCaption, message);
    ui.ShowActiveForm();
}

} // namespace

void RaiseError(const std::string& message) { throw Exception(message); }

bool BuildScenario(TTeXtruct* project, bool pureSrtOutput, BuildUi& ui)
{
    if (!project) {
        ui.ShowMessageWindow("Ась?..",
                             "Может, стоит сначала загрузить проект или создать новый, нэ?..");
        return false;
    }

    bool result = true;
    ui.DisableActiveForm();
    ui.SetProgress(1, 0);
    ui.ShowProgress();

    const std::string outputFolder = OutputFolder(project->FileName());
    const std::string scenarioFolder = ScenarioFolder(project->FileName());
    try {
        TStringList names;
        project->ReadList(keys::ScriptList, names);
        if (names.Count() == 0)
            RaiseError("Список выходных SRT пуст!");
        MakeOutputFolder(outputFolder);
        for (int i = 0; i < names.Count(); ++i)
            BuildOutput(*project, names[i], i, names.Count(), outputFolder, scenarioFolder,
                        pureSrtOutput, ui);
    } catch (const Exception& e) {
        result = false;
        ReportStop(e.Message(), ui);
    } catch (const std::exception& e) {
        // Out of memory and the like: still stop cleanly with whatever the library says.
        result = false;
        ReportStop(e.what(), ui);
    }

    ui.EnableActiveForm();
    ui.FocusActiveForm();
    ui.HideProgress();
    return result;
}

} // namespace tl
