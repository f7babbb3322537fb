// Times the developer window's phrase lists with big scripts: filling a list from a script of
// 20,000 phrases, and the highlight of the covered phrases over both lists.
//   bench_phrase_lists [PHRASES] [RUNS]
// Runs under the current display, or Qt's offscreen platform when there is none.
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Figures.h"
#include "retiming/PhraseRows.h"
#include "retiming/SegmentLine.h"
#include "scripts/Script.h"
#include "storage/Config.h"
#include "windows/DeveloperWindow.h"
#include "windows/MainUnit.h"

namespace {


// An SRT script of `n` two-second phrases, one every three seconds, given out of order so the
// load has to sort it.
std::string BigSrt(int n, int offsetMs)
{
    std::string text;
    for (int k = 0; k < n; ++k) {
        const int i = (k * 7919) % n;
        const int start = offsetMs + i * 3000;
        text += std::to_string(k + 1) + "\n" + tl::MsToSrtTime(start) + " --> " + tl::MsToSrtTime(start + 2000) +
                "\nPhrase number " + std::to_string(i) + ", with a second line\nof some length.\n\n";
    }
    return text;
}

tl::bench::Spread Time(int runs, const std::function<void()>& step)
{
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r)
        ms.push_back(tl::bench::MillisecondsOf(step));
    return tl::bench::SpreadOf(ms);
}

void Print(const char* what, int runs, const tl::bench::Spread& f, const char* aim)
{
    std::printf("%s (%d runs): min %.1f ms, median %.1f ms, max %.1f ms (aim: %s)\n", what, runs,
                f.min, f.median, f.max, aim);
}

} // namespace

int main(int argc, char** argv)
{
    const int phrases = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    tl::InitApplication(app);
    tl::MainUnitInit();

    char dirTemplate[] = "/tmp/tamberline-lists-bench.XXXXXX";
    if (!mkdtemp(dirTemplate))
        return 1;
    const std::string dir = std::string(dirTemplate) + "/";
    tl::InitConfig(dir + "tamberline");
    std::ofstream(dir + "src.srt") << BigSrt(phrases, 0);
    std::ofstream(dir + "ref.srt") << BigSrt(phrases, 1500);
    std::ofstream(dir + "ep.tlx") << "[Root]\nCurrentDestFile=out.srt\nTabIndex=1\n[Rip]\nScript List=out.srt\n";

    {
        tl::TForm1 form;
        // Past start-up: showing it must not run the first activation and choose a mode.
        form.FActivated = true;
        tl::Form1 = &form;
        form.resize(800, 600);
        form.show();
        form.ProjectOpen(dir + "ep.tlx");
        form.Notebook1->SetPageIndex(1);
        QApplication::processEvents();

        const auto script = tl::TScript::Create(dir + "src.srt");
        Print("filling the source list from a 20,000-phrase script (sort, rows, list)", runs,
              Time(runs, [&] {
                  auto copy = std::make_unique<tl::TScript>(*script);
                  form.CheckListBox2->SetItems(tl::SortedPhraseRows(*copy));
              }),
              "under 300 ms");
        Print("choosing the source: read, sort and fill", runs, Time(runs, [&] {
                  form.ComboBox1->SetText("src.srt");
                  form.ComboBox1Change(nullptr);
              }),
              "reading the file is extra");
        form.LoadRefSub(dir + "ref.srt");
        QApplication::processEvents();

        // A segment over the middle half of the source, and its reference span.
        const int t1 = phrases / 4 * 3000, t2 = phrases * 3 / 4 * 3000;
        form.ListBox2->SetItems({tl::MakeSegmentLine(t1, t2, 700, 1.00100L, "src.srt"),
                                 tl::MakeSegmentLine(t1 / 2, t2 / 2, -300, 0.99900L, "src.srt")});
        int which = 0;
        Print("RepaintSelectedSegs over both lists", runs * 4, Time(runs * 4, [&] {
                  // Alternate two segments, so each run really moves the highlight.
                  form.ListBox2->SetItemIndex(which);
                  which = 1 - which;
              }),
              "under 50 ms");
        tl::FreeStore(tl::Project);
        tl::SrcScript.reset();
        tl::RefScript.reset();
        tl::Form1 = nullptr;
    }
    tl::FreeStore(tl::Cfg);
    std::filesystem::remove_all(dirTemplate);
    return 0;
}
