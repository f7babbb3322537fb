// A whole build (BuildScenario) at scale, against the floor: a plain line-by-line copy of the same
// source (getline into a buffer, fwrite). Every measurement is a whole process, and each build
// runs paired with a floor copy in the same round, so a busy machine slows both alike; the table
// gives the median of the per-pair ratios and the peak memory of the build against the source.
//
//   bench_build [--large] [--rounds N] [--folder DIR]
//   bench_build --write-case DIR EVENTS sorted|shuffled SEGMENTS   (then --build DIR/case.tlx srt PEAKFILE
//                                                                   under a profiler)
//
// Without --large: sources of 200,000 events; --large adds 1,000,000 (about a minute more).
// Each source in file order and shuffled; SRT out (the plain-SRT choice) and SSA out (the
// source's header); one segment over the whole source, and 20 segments that split it.
#include "CopyFloor.h"
#include "Figures.h"
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "retiming/Build.h"
#include "retiming/SegmentLine.h"
#include "scripts/TimeText.h"
#include "storage/Keys.h"
#include "storage/TeXtruct.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int32_t kShift = 1500;
// SSA times read back with one hour digit: every source stays under ten hours.
constexpr int32_t kSpan = 36000000 - 10000;

class QuietUi : public tl::BuildUi {
public:
    void DisableActiveForm() override {}
    void EnableActiveForm() override {}
    void ShowActiveForm() override {}
    void HideActiveForm() override {}
    void FocusActiveForm() override {}
    void SetProgress(int, int) override {}
    void ShowProgress() override {}
    void HideProgress() override {}
    void ProcessMessages() override {}
    void ShowMessageWindow(const std::string& caption, const std::string& text) override
    {
        std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
    }
};

// Generated dialogue of about 95 bytes an event, as an ordinary fan-subbed episode has.
void WriteSource(const std::string& path, int events, bool shuffled)
{
    static const char* const kWords[] = {"well", "I", "never", "thought", "you'd", "come", "back",
                                         "here", "again,", "did", "you?", "{\\i1}really{\\i0}"};
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(events));
    const int32_t spacing = kSpan / events;
    for (int i = 0; i < events; ++i) {
        const int32_t start = i * spacing;
        std::string line = "Dialogue: 0," + tl::MsToSsaTime(start) + "," +
                           tl::MsToSsaTime(start + 1200 + (i % 7) * 100) + ",Default,,0,0,0,,";
        for (int w = i; line.size() < 90; ++w) {
            line += kWords[w % 12];
            line += w % 5 == 4 ? "\\N" : " ";
        }
        line += '\n';
        lines.push_back(std::move(line));
    }
    if (shuffled)
        std::shuffle(lines.begin(), lines.end(), std::mt19937(12345));
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fputs("[Script Info]\nTitle: bench\nScriptType: v4.00+\nPlayResX: 1920\nPlayResY: 1080\n\n"
               "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour\n"
               "Style: Default,Arial,60,&H00FFFFFF\n\n[Events]\n"
               "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n",
               f);
    for (const std::string& line : lines)
        std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
}

// A scenario of one output over `source`: one segment over the whole span, or `segments`
// consecutive ones, each moved by the same shift at scale 1.
void WriteScenario(const std::string& path, const std::string& source, int segments)
{
    fs::remove(path);
    tl::TTeXtruct project(path);
    project.WriteList(tl::keys::ScriptList, std::vector<std::string>{"out.srt"});
    std::vector<std::string> lines;
    const int32_t width = (kSpan + segments - 1) / segments;
    for (int k = 0; k < segments; ++k)
        lines.push_back(tl::MakeSegmentLine(k * width, (k + 1) * width, kShift, 1.0L, source));
    project.WriteList(tl::keys::SegmentsPath("out.srt"), lines);
    project.Flush();
}

// The peak resident memory of this process's own image, in kB. The rusage of a spawned child
// would not do: it keeps the peak of the parent that it was cloned from.
long PeakKb()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    while (f && std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            break;
    if (f)
        std::fclose(f);
    return kb;
}

int RunBuild(const char* scenario, bool pureSrt, const char* peakFile)
{
    bool built;
    {
        tl::TTeXtruct project(scenario);
        QuietUi ui;
        built = tl::BuildScenario(&project, pureSrt, ui);
    }
    FILE* f = std::fopen(peakFile, "w");
    if (!f)
        return 1;
    std::fprintf(f, "%ld\n", PeakKb());
    std::fclose(f);
    return built ? 0 : 1;
}

double ReadPeakMb(const std::string& peakFile)
{
    long kb = -1;
    if (FILE* f = std::fopen(peakFile.c_str(), "r")) {
        if (std::fscanf(f, "%ld", &kb) != 1)
            kb = -1;
        std::fclose(f);
    }
    return kb / 1024.0;
}

struct Run {
    double seconds;
};

// The whole process: start, work, exit.
Run Spawn(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid;
    if (::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s %s failed\n", args[1].c_str(), args[2].c_str());
        std::exit(1);
    }
    return {s};
}

double Median(const std::vector<double>& v) { return tl::bench::SpreadOf(v).median; }

double Load()
{
    double load[1] = {0};
    return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--floor") == 0)
        return tl::bench::CopyFloor(argv[2], argv[3], false);
    if (argc == 4 && std::strcmp(argv[1], "--floor-fsync") == 0)
        return tl::bench::CopyFloor(argv[2], argv[3], true);
    if (argc == 5 && std::strcmp(argv[1], "--build") == 0)
        return RunBuild(argv[2], std::strcmp(argv[3], "srt") == 0, argv[4]);
    // For a profiler: the source and scenario of one case, left in place.
    if (argc == 6 && std::strcmp(argv[1], "--write-case") == 0) {
        const fs::path folder = argv[2];
        const std::string source = (folder / "source.ass").string();
        WriteSource(source, std::atoi(argv[3]), std::strcmp(argv[4], "shuffled") == 0);
        WriteScenario((folder / "case.tlx").string(), "source.ass", std::atoi(argv[5]));
        return 0;
    }

    bool large = false;
    int rounds = 5;
    fs::path dir;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--large") == 0)
            large = true;
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--folder") == 0 && i + 1 < argc)
            dir = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--large] [--rounds N] [--folder DIR]\n", argv[0]);
            return 2;
        }
    }
    const bool ownFolder = dir.empty();
    if (ownFolder)
        dir = fs::temp_directory_path() / ("tl_bench_build_" + std::to_string(::getpid()));
    fs::create_directories(dir);

    std::vector<int> sizes = {200000};
    if (large)
        sizes.push_back(1000000);
    std::printf("load average at start: %.2f on %ld processors; %d rounds per case\n\n", Load(),
                ::sysconf(_SC_NPROCESSORS_ONLN), rounds);
    std::printf("%-9s %-9s %-4s %4s %10s %10s %10s %9s %9s %9s %9s\n", "events", "order", "out", "segs",
                "floor ms", "+fsync ms", "build ms", "ratio", "/ +fsync", "peak MiB", "/ file");
    for (const int events : sizes) {
        for (const bool shuffled : {false, true}) {
            const std::string name = std::to_string(events) + (shuffled ? "-shuffled" : "-sorted") + ".ass";
            const std::string source = (dir / name).string();
            WriteSource(source, events, shuffled);
            const double fileMb = static_cast<double>(fs::file_size(source)) / (1024.0 * 1024.0);
            // Build time of one segment, per output form, against which the 20-segment one is given.
            double oneSegment[2] = {0, 0};
            std::string segmentRatios;
            for (const int segments : {1, 20}) {
                const std::string scenario = (dir / "bench.tlx").string();
                WriteScenario(scenario, name, segments);
                for (const char* out : {"srt", "ssa"}) {
                    const int form = std::strcmp(out, "srt") == 0 ? 0 : 1;
                    std::vector<double> floors, synced, builds, ratios, syncedRatios, peaks;
                    for (int r = 0; r < rounds; ++r) {
                        const Run f = Spawn({argv[0], "--floor", source, (dir / "copy.ass").string()});
                        const Run fs = Spawn({argv[0], "--floor-fsync", source, (dir / "copy.ass").string()});
                        const std::string peakFile = (dir / "peak.txt").string();
                        const Run b = Spawn({argv[0], "--build", scenario, out, peakFile});
                        floors.push_back(f.seconds);
                        synced.push_back(fs.seconds);
                        builds.push_back(b.seconds);
                        ratios.push_back(b.seconds / f.seconds);
                        syncedRatios.push_back(b.seconds / fs.seconds);
                        peaks.push_back(ReadPeakMb(peakFile));
                    }
                    const double peak = Median(peaks);
                    if (segments == 1)
                        oneSegment[form] = Median(builds);
                    else
                        segmentRatios += std::string(segmentRatios.empty() ? "" : ", ") + out + " " +
                                         std::to_string(Median(builds) / oneSegment[form]).substr(0, 4) + "x";
                    std::printf("%-9d %-9s %-4s %4d %10.1f %10.1f %10.1f %8.2fx %8.2fx %9.1f %8.2fx\n", events,
                                shuffled ? "shuffled" : "sorted", out, segments, Median(floors) * 1e3,
                                Median(synced) * 1e3, Median(builds) * 1e3, Median(ratios),
                                Median(syncedRatios), peak, peak / fileMb);
                    std::fflush(stdout);
                }
            }
            std::printf("  (source %s: %.1f MiB; build of 20 segments / 1 segment: %s)\n", name.c_str(),
                        fileMb, segmentRatios.c_str());
            fs::remove(source);
        }
    }
    std::printf("\nload average at end: %.2f. Times are whole processes; ratio = median of build / "
                "floor over the paired rounds (/ +fsync: against the floor that ends with an fsync); peak = VmHWM of the build process.\n", Load());
    if (ownFolder)
        fs::remove_all(dir);
    return 0;
}
