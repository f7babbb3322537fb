// Reads an ASS source and its SRT twin into the build's phrase table, round after round, beside
// the line-by-line copy of the same ASS file (the floor). The three take turns in every round,
// so a noisy machine weighs on each alike; the figures are the minimum and the median.
//
//   bench_read SOURCE.ass [rounds]
//
// A source of 200,000 events: bench_build --write-case DIR 200000 sorted 1 (or shuffled), then
// bench_read DIR/source.ass. The SRT twin is written beside it as SOURCE.ass.srt.
#include "CopyFloor.h"
#include "Figures.h"
#include "scripts/PhraseTable.h"
#include "scripts/Writer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

struct Series {
    const char* name;
    std::function<void()> run;
    std::vector<double> ms;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_read SOURCE.ass [rounds]\n");
        return 2;
    }
    const std::string ass = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    const std::string srt = ass + ".srt";
    const std::string copy = ass + ".copy";
    size_t phrases = 0;
    {
        const auto table = tl::PhraseTable::Read(ass);
        phrases = table->Phrases().size();
        std::vector<size_t> fileOrder(table->Phrases().size());
        std::iota(fileOrder.begin(), fileOrder.end(), size_t{0});
        tl::WriteScriptFile(srt, "", table->Phrases(), fileOrder);
    }

    const auto readInto = [phrases](const std::string& path) {
        return [phrases, path] {
            if (tl::PhraseTable::Read(path)->Phrases().size() != phrases)
                std::exit(3);
        };
    };
    Series series[] = {
        {"floor: line-by-line copy of the ASS", [&] {
             if (tl::bench::CopyFloor(ass.c_str(), copy.c_str()) != 0)
                 std::exit(3);
         }, {}},
        {"read ASS into the phrase table", readInto(ass), {}},
        {"read SRT into the phrase table", readInto(srt), {}},
    };
    for (int r = 0; r < rounds; ++r)
        for (Series& s : series)
            s.ms.push_back(tl::bench::MillisecondsOf(s.run));

    namespace fs = std::filesystem;
    std::printf("source: %s, %.1f MiB, %zu phrases; SRT twin %.1f MiB; %d rounds\n\n", ass.c_str(),
                fs::file_size(ass) / (1024.0 * 1024.0), phrases, fs::file_size(srt) / (1024.0 * 1024.0),
                rounds);
    std::printf("%-40s %9s %9s\n", "", "min ms", "median ms");
    for (Series& s : series) {
        const tl::bench::Spread spread = tl::bench::SpreadOf(s.ms);
        std::printf("%-40s %9.1f %9.1f\n", s.name, spread.min, spread.median);
    }
    fs::remove(srt);
    fs::remove(copy);
    return 0;
}
