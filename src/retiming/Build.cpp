#include "retiming/Build.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/StringList.h"
#include "retiming/BuildTargets.h"
#include "retiming/SegmentLine.h"
#include "retiming/SegmentMapping.h"
#include "scripts/PhraseTable.h"
#include "scripts/ReadErrors.h"
#include "scripts/ScriptLine.h"
#include "scripts/TimeText.h"
#include "scripts/Writer.h"
#include "storage/Keys.h"
#include "storage/TeXtruct.h"

namespace tl {

namespace {

constexpr const char* kStoppedCaption = "СБОРКА ПРЕРВАНА!";
constexpr const char* kEventsFormat =
    "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text";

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
    // Another build of the same scenario may make the folder between the look and the creation:
    // a folder there then is what was asked for, anything else at that name is not.
    if (!CreateDir(folder, &why) && !DirectoryExists(folder))
        RaiseError("Сбой при создании папки \"" + folder + "\". Сообщение об ошибке: \"" + why +
                   "\"");
}

// A source as the segments take from it: its table and, for a table out of time order that
// several segments name, the order of its starts, made once for all of them.
struct Source {
    std::shared_ptr<const PhraseTable> table;
    std::shared_ptr<const std::vector<size_t>> byStart;
};

// The sources of one build. A build writes only into the output folder and a source name holds
// no "/", so a source cannot change during a build: each is read once, however many segments
// name it, and let go after the last of them.
class SourceCache {
public:
    // Counts the segments that name each source, from every output's segment list.
    SourceCache(const TTeXtruct& project, const TStringList& names, const std::string& scenarioFolder)
    {
        for (const std::string& name : names.Items())
            for (std::string& path : SegmentSourcePaths(project, name, scenarioFolder))
                ++sources_[std::move(path)].segmentsLeft;
    }

    // The source of one segment, read at its first use.
    Source Take(const std::string& path)
    {
        const auto it = sources_.find(path);
        if (it == sources_.end())
            return {PhraseTable::Read(path), nullptr}; // not counted: read for this segment alone
        Entry& entry = it->second;
        if (!entry.source.table) {
            entry.source.table = PhraseTable::Read(path);
            const PhraseTable& table = *entry.source.table;
            if (entry.segmentsLeft > 1 && !table.StartsInOrder())
                entry.source.byStart = std::make_shared<const std::vector<size_t>>(table.IndexesByStart());
        }
        return entry.source;
    }

    // One segment that names `path` is done.
    void Done(const std::string& path)
    {
        const auto it = sources_.find(path);
        if (it != sources_.end() && --it->second.segmentsLeft <= 0)
            sources_.erase(it);
    }

private:
    struct Entry {
        int segmentsLeft = 0;
        Source source;
    };
    std::map<std::string, Entry> sources_;
};

// The run of `sorted` whose starts (as `startOf` gives them) a segment takes.
template <class Sorted, class StartOf>
void RunOf(const SegmentMapping& seg, const Sorted& sorted, StartOf startOf, size_t& first, size_t& last)
{
    const auto from = std::ranges::lower_bound(sorted, seg.t1, {}, startOf);
    // From the run's first start on, every start is at least T1: a T2 below it gives no run.
    first = static_cast<size_t>(from - sorted.begin());
    last = static_cast<size_t>(std::ranges::lower_bound(from, sorted.end(), seg.t2, {}, startOf) - sorted.begin());
}

// The starts a segment takes, as one run: of the starts themselves for a source in time order,
// else of the source's starts in their order. False for a source with neither.
bool RunOfStarts(const SegmentMapping& seg, const Source& source, size_t& first, size_t& last)
{
    const std::vector<int32_t>& starts = source.table->Starts();
    if (source.table->StartsInOrder())
        RunOf(seg, starts, std::identity{}, first, last);
    else if (source.byStart)
        RunOf(seg, *source.byStart, [&](size_t i) { return starts[i]; }, first, last);
    else
        return false;
    return true;
}

// How many phrases of `source` a segment takes.
size_t CountTaken(const SegmentMapping& seg, const Source& source)
{
    size_t first = 0;
    size_t last = 0;
    if (RunOfStarts(seg, source, first, last))
        return last - first;
    const std::vector<int32_t>& starts = source.table->Starts();
    return static_cast<size_t>(
        std::count_if(starts.begin(), starts.end(), [&](int32_t start) { return SegmentTakes(seg, start); }));
}

// The indexes of those phrases, in file order: the order the output's sort starts from.
template <class Take>
void ForEachTaken(const SegmentMapping& seg, const Source& source, Take take)
{
    const std::vector<int32_t>& starts = source.table->Starts();
    size_t first = 0;
    size_t last = 0;
    if (!RunOfStarts(seg, source, first, last)) {
        for (size_t i = 0; i < starts.size(); ++i)
            if (SegmentTakes(seg, starts[i]))
                take(i);
    } else if (source.table->StartsInOrder()) {
        for (size_t i = first; i < last; ++i)
            take(i);
    } else {
        // Marked, then taken in file order.
        const std::vector<size_t>& byStart = *source.byStart;
        std::vector<uint64_t> marks((starts.size() + 63) / 64);
        for (size_t k = first; k < last; ++k)
            marks[byStart[k] / 64] |= uint64_t{1} << (byStart[k] % 64);
        for (size_t w = 0; w < marks.size(); ++w)
            for (uint64_t bits = marks[w]; bits != 0; bits &= bits - 1)
                take(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
    }
}

// A segment of an output with its source taken and its values read.
struct TakenSegment {
    const std::string* line;
    SegmentMapping seg;
    Source source;
};

// Adds to `output` every phrase of the segment's source that it takes, moved and scaled; only
// the two times change, the fields are the source's own.
void MapSegment(const TakenSegment& segment, std::vector<Phrase>& output)
{
    const SegmentMapping& seg = segment.seg;
    const std::vector<Phrase>& phrases = segment.source.table->Phrases();
    ForEachTaken(seg, segment.source, [&](size_t i) {
        const Phrase& phrase = phrases[i];
        MappedPhrase mapped;
        // A hand-edited line can move a phrase before zero or past 32 bits; no internal
        // line can hold that, so the build refuses it instead of writing a broken time.
        if (!MapPhrase(seg, phrase.start, phrase.duration, mapped))
            RaiseError("Сегмент \"" + *segment.line + "\" переносит фразу со стартом " +
                       MsToSrtTime(phrase.start) + " за пределы допустимого времени.");
        output.push_back({mapped.start, mapped.duration, phrase.fields});
    });
}

// A source read while memory runs out is named, as any other source that cannot be read.
Source TakeSource(SourceCache& sources, const std::string& path)
{
    try {
        return sources.Take(path);
    } catch (const std::bad_alloc&) {
        RaiseError(OpenFailedMessage(path, kOutOfMemoryText));
    }
}

// One output file: its segments, header choice, sort and save. Nothing is written unless
// every segment went through.
void BuildOutput(TTeXtruct& project, const std::string& name, int index, int count,
                 const std::string& outputFolder, const std::string& scenarioFolder,
                 bool pureSrtOutput, SourceCache& sources, OutputPlan& plan, BuildUi& ui)
{
    TStringList segments;
    project.ReadList(keys::SegmentsPath(name), segments);
    if (segments.Count() == 0)
        RaiseError("Не задано ни одного сегмента для файла \"" + name + "\"!");

    // Every source is taken and every line read first, so that the output is made at its size
    // in one piece; then the segments are mapped in turn. A failure of the first pass still
    // comes after those of the segments before it, as when each segment is done whole in turn.
    // The taken segments hold their sources, whose fields the output's phrases view, until the
    // output is written.
    std::string outputHeader;
    std::vector<Phrase> phrases;
    std::vector<TakenSegment> taken;
    size_t total = 0;
    const auto mapTaken = [&] {
        phrases.reserve(total);
        for (TakenSegment& segment : taken) {
            MapSegment(segment, phrases);
            segment.source.byStart.reset(); // gone after the last segment that uses it
            ui.SetProgress(count - 1, index);
            ui.ProcessMessages();
        }
    };
    try {
        for (const std::string& line : segments.Items()) {
            const std::string path = scenarioFolder + std::string(SegmentSource(line));
            Source source = TakeSource(sources, path);
            sources.Done(path);
            if (outputHeader.empty())
                outputHeader = source.table->Header();
            const SegmentValues v = ReadSegmentValues(line);
            const SegmentMapping seg = MappingOf(v.t1, v.t2, v.shift, v.scale);
            total += CountTaken(seg, source);
            taken.push_back({&line, seg, std::move(source)});
        }
    } catch (...) {
        mapTaken(); // an earlier segment's failure is the one to report
        throw;
    }
    mapTaken();

    const std::string header = project.ReadText(keys::SsaHeader);
    if (!header.empty())
        outputHeader = header + "\r\n\r\n[Events]\r\n" + kEventsFormat;
    if (pureSrtOutput)
        outputHeader.clear();
    const std::string file = ScriptFileName(outputFolder + name, outputHeader);
    plan.CheckBeforeWrite(static_cast<size_t>(index), file);
    WriteScriptFile(file, outputHeader, phrases, SortedOrder(phrases));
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
    const std::string scenarioFolder = FolderPartOf(project->FileName());
    try {
        TStringList names;
        project->ReadList(keys::ScriptList, names);
        if (names.Count() == 0)
            RaiseError("Список выходных SRT пуст!");
        // Two outputs that end in one file are refused before the folder is made, an output
        // over a file the build reads once the folder (which may be a link) is there.
        OutputPlan plan(*project, names, outputFolder, scenarioFolder, pureSrtOutput);
        MakeOutputFolder(outputFolder);
        plan.RefuseOutputsOverReadFiles();

        SourceCache sources(*project, names, scenarioFolder);
        for (int i = 0; i < names.Count(); ++i) {
            try {
                BuildOutput(*project, names[i], i, names.Count(), outputFolder, scenarioFolder,
                            pureSrtOutput, sources, plan, ui);
            } catch (const std::bad_alloc&) {
                // Said in words, with the output it was made for; a source read is named itself.
                RaiseError("Недостаточно памяти для сборки файла \"" + names[i] + "\"!");
            }
        }
    } catch (const Exception& e) {
        result = false;
        ReportStop(e.Message(), ui);
    } catch (const std::bad_alloc&) {
        result = false;
        ReportStop("Недостаточно памяти для сборки!", ui);
    } catch (const std::exception& e) {
        // Any other failure of the library: still stop cleanly with whatever it says.
        result = false;
        ReportStop(e.what(), ui);
    }

    ui.EnableActiveForm();
    ui.FocusActiveForm();
    ui.HideProgress();
    return result;
}

} // namespace tl
