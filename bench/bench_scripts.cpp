// Reads a generated ASS file of 200,000 events (about 20 MB) and writes it as SRT and as SSA,
// beside a plain line-by-line copy of the same file, the floor. Each phase runs in its own
// child process so that the peak memory of one does not hide in another's.
//
//   bench_scripts [folder]     (default: a fresh folder under /tmp)
#include "CopyFloor.h"
#include "scripts/Script.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The read phase in the child checks the script's count against this; a mismatch ends that child
// before it reports.
constexpr int kEvents = 200000;
constexpr size_t kTargetBytes = 20u * 1000 * 1000;

std::string Generate(const std::string& path)
{
    std::string header = "[Script Info]\nScriptType: v4.00+\nPlayResX: 1280\nPlayResY: 720\n\n"
                         "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour\n"
                         "Style: Default,Arial,48,&H00FFFFFF\n\n[Events]\n"
                         "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    // Bytes per event line, newline included, chosen so that the header plus all lines come to
    // just under kTargetBytes; for a header of a few hundred bytes this is 99.
    const size_t perLine = (kTargetBytes - header.size()) / kEvents;
    static const char* const kWords[] = {"the", "quick", "brown", "fox", "jumps", "over", "a",
                                         "lazy", "dog", "{\\i1}really{\\i0}", "\\N", "again,"};
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fwrite(header.data(), 1, header.size(), f);
    std::string line;
    for (int i = 0; i < kEvents; ++i) {
        // Events start 150 ms apart and last 1000 to 2999 ms, so the last of 200,000 starts at
        // 30,000,000 ms and stays well inside int32_t.
        const int32_t start = i * 150;
        line = "Dialogue: 0," + tl::MsToSsaTime(start) + "," + tl::MsToSsaTime(start + 1000 + i % 2000)
            + ",Default,Speaker,0000,0000,0000,,";
        // Words are added until the line reaches perLine - 1 bytes, so the last word may run past
        // it; the resize below cuts the line back to perLine - 1, and the newline makes it exactly
        // perLine bytes.
        for (int w = i; line.size() + 1 < perLine; ++w) {
            line += kWords[w % 12];
            line += ' ';
        }
        line.resize(perLine - 1);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
    return path;
}

double Seconds(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// seconds is -1 when the phase failed or sent nothing back; peakKb is the child's ru_maxrss.
struct Figures {
    double seconds;
    long peakKb;
};

// Runs `phase` in a child; it returns the seconds of the measured part.
Figures InChild(const std::function<double()>& phase)
{
    int fds[2];
    if (::pipe(fds) != 0)
        std::exit(1);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // Stays -1 if phase throws, so the parent still gets a value and prints the failure as a
        // negative time.
        double s = -1;
        try {
            s = phase();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "phase failed: %s\n", e.what());
        }
        // _exit skips the atexit handlers and the stdio buffers copied from the parent, so a child
        // never prints or tears down the parent's state.
        if (::write(fds[1], &s, sizeof s) != sizeof s)
            ::_exit(2);
        ::_exit(0);
    }
    ::close(fds[1]);
    double s = -1;
    // A child that left through std::exit before writing, such as a failed count check, closes the
    // pipe without a value, and this short read turns it into -1.
    if (::read(fds[0], &s, sizeof s) != sizeof s)
        s = -1;
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    return {s, usage.ru_maxrss};
}

// Speed is source MiB over seconds, and the peak is also given as a multiple of the source size; a
// failed phase with seconds -1 shows a negative speed.
void Print(const char* name, const Figures& f, double mb, double fileMb)
{
    std::printf("%-40s %8.3f s %9.1f MiB/s   peak %6.1f MiB (%.2fx file)\n", name, f.seconds,
                mb / f.seconds, f.peakKb / 1024.0, f.peakKb / 1024.0 / fileMb);
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    // A folder given on the command line is kept; the pid-named default is removed at the end.
    const fs::path dir = argc > 1 ? fs::path(argv[1])
                                  : fs::temp_directory_path() / ("tl_bench_scripts_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string source = Generate((dir / "big.ass").string());
    const double fileBytes = static_cast<double>(fs::file_size(source));
    const double fileMb = fileBytes / (1024.0 * 1024.0);
    std::printf("source: %s, %.1f MiB, %d events\n\n", source.c_str(), fileMb, kEvents);

    // A child that does no work, so its peak shows what every child holds before measuring
    // anything.
    const Figures idle = InChild([] { return 0.0; });

    const Figures floor = InChild([&] {
        return Seconds([&] {
            tl::bench::CopyFloor(source.c_str(), (dir / "copy.ass").c_str());
        });
    });

    const Figures read = InChild([&] {
        std::unique_ptr<tl::TSrtScript> script;
        const double s = Seconds([&] { script = tl::TSrtScript::Create(source); });
        if (script->Count() != kEvents)
            std::exit(3);
        // The count check runs outside the timed part, so only Create is measured.
        return s; // the release of the script is not part of reading
    });

    // Save = the text built in memory, then the platform's atomic replace (temporary file,
    // fsync, rename); the second figure is the in-memory part alone.
    const auto writeAs = [&](bool asSrt, bool formatOnly) {
        return InChild([&] {
            auto script = tl::TSrtScript::Create(source);
            script->FWritable = true;
            script->FFileName = (dir / "out").string();
            if (asSrt)
                script->FHeader.clear();
            // This branch still reads the source first, but only the formatting is timed; its peak
            // still includes the read script.
            if (formatOnly) {
                std::string text;
                const double s = Seconds([&] {
                    text = asSrt ? tl::FormatSrtFile(*script) : tl::FormatSsaFile(script->FHeader, *script);
                });
                // Empty text counts as a failure and reports -1 rather than a time.
                return text.empty() ? -1.0 : s;
            }
            return Seconds([&] { script->Save(); });
        });
    };
    const Figures srt = writeAs(true, false);
    const Figures srtText = writeAs(true, true);
    const Figures ssa = writeAs(false, false);
    const Figures ssaText = writeAs(false, true);

    std::printf("%-40s %8s   %10s      %s\n", "phase", "time", "speed", "peak RSS of the process");
    Print("floor: line-by-line copy (stdio)", floor, fileMb, fileMb);
    Print("read ASS into a script", read, fileMb, fileMb);
    Print("write as SRT: Save (read first)", srt, fileMb, fileMb);
    Print("  of it, the SRT text in memory", srtText, fileMb, fileMb);
    Print("write as SSA: Save (read first)", ssa, fileMb, fileMb);
    Print("  of it, the SSA text in memory", ssaText, fileMb, fileMb);
    std::printf("\nidle child process: %.1f MiB. Speeds are source MiB per second.\n", idle.peakKb / 1024.0);
    std::printf("against the floor: read %.2fx, write SRT %.2fx (text %.2fx), write SSA %.2fx (text %.2fx)\n",
                read.seconds / floor.seconds, srt.seconds / floor.seconds, srtText.seconds / floor.seconds,
                ssa.seconds / floor.seconds, ssaText.seconds / floor.seconds);
    // file_size throws if Save did not leave out.srt and out.ssa in the folder.
    std::printf("output: SRT %.1f MiB, SSA %.1f MiB\n", fs::file_size(dir / "out.srt") / (1024.0 * 1024.0),
                fs::file_size(dir / "out.ssa") / (1024.0 * 1024.0));
    if (argc <= 1)
        fs::remove_all(dir);
    return 0;
}
