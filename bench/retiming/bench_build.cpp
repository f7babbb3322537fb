// Builds a generated scenario of 20 segments over one 20,000-phrase ASS source and prints the
// build time beside 20 x the time to read that source once. The build reads each segment's
// source anew, so reading is most of its cost; the rest (mapping, one sort, one save) should
// stay small beside it.
//
//   bench_build [phrases] [repetitions]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "retiming/Build.h"
#include "retiming/SegmentLine.h"
#include "scripts/Script.h"
#include "scripts/TimeText.h"
#include "storage/Keys.h"
#include "storage/TeXtruct.h"

namespace {

constexpr int kSegments = 20;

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

// An ASS source like a typeset episode: long override blocks make each event ~200 bytes.
std::string MakeSource(int phrases, int spacing)
{
    std::string s =
        "[Script Info]\nTitle: bench\nScriptType: v4.00+\nPlayResX: 1920\nPlayResY: 1080\n\n"
        "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
        "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, "
        "Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
        "Style: Default,Arial,60,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,"
        "0,1,3,1,2,40,40,40,1\n\n[Events]\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    s.reserve(static_cast<size_t>(phrases) * 230 + s.size());
    for (int i = 0; i < phrases; ++i) {
        const int start = i * spacing;
        const int end = start + spacing - 100;
        s += "Dialogue: 0,";
        s += tl::MsToSsaTime(start);
        s += ',';
        s += tl::MsToSsaTime(end);
        s += ",Default,Speaker,0000,0000,0000,,{\\blur0.6\\fad(120,120)\\c&H20E0F0&\\3c&H101010&}"
             "Phrase number ";
        s += std::to_string(i);
        s += ", with a line of ordinary length\\Nand a second line {\\i1}in italics{\\i0} "
             "to make it a full two-line subtitle";
        s += '\n';
    }
    return s;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int phrases = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const int spacing = 1500;

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tl_bench_build_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string source = (dir / "source.ass").string();
    {
        std::ofstream f(source, std::ios::binary);
        f << MakeSource(phrases, spacing);
    }
    const auto sourceBytes = std::filesystem::file_size(source);

    tl::TTeXtruct project((dir / "bench.tlx").string());
    project.WriteList(tl::keys::ScriptList, std::vector<std::string>{"out.srt"});
    std::vector<std::string> segments;
    const int span = phrases * spacing / kSegments;
    for (int k = 0; k < kSegments; ++k)
        segments.push_back(tl::MakeSegmentLine(k * span, (k + 1) * span, 1000 + 37 * k,
                                               k % 2 ? 1.001L : 1.0L, "source.ass"));
    project.WriteList(tl::keys::SegmentsPath("out.srt"), segments);

    std::vector<double> reads, builds;
    size_t readLines = 0;
    // A single read is short and noisy, so it is measured more often than the build.
    for (int r = 0; r < 4 * repetitions; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        auto script = tl::TSrtScript::Create(source);
        reads.push_back(Seconds(std::chrono::steady_clock::now() - t0));
        readLines = static_cast<size_t>(script->Count());
    }
    QuietUi ui;
    for (int r = 0; r < repetitions; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        if (!tl::BuildScenario(&project, false, ui))
            return 1;
        builds.push_back(Seconds(std::chrono::steady_clock::now() - t0));
    }
    const auto outputBytes = std::filesystem::file_size(dir / "bench" / "out.ssa");

    const double read = Median(reads);
    const double build = Median(builds);
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("source: %zu phrases, %.2f MB; output: %.2f MB; %d segments; median of %d builds\n",
                readLines, sourceBytes / 1e6, outputBytes / 1e6, kSegments, repetitions);
    std::printf("read once:      %8.1f ms\n", read * 1e3);
    std::printf("20 x read:      %8.1f ms\n", read * 1e3 * kSegments);
    std::printf("build:          %8.1f ms\n", build * 1e3);
    std::printf("build / 20 x read: %.2f (aim: at most 1.50)\n", build / (read * kSegments));
    std::printf("peak memory:    %8.1f MB\n", usage.ru_maxrss / 1024.0);

    std::filesystem::remove_all(dir);
    return 0;
}
