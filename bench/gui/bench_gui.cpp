// Measures the windows from outside the process: the time from starting the program to its
// first window painted (the developer window in developer mode, the user window in user mode),
// and the CPU time the process uses over three seconds while a message
// window waits for the user. Runs under the current display, or Qt's offscreen platform when
// there is none.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Figures.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid = -1;
    int fd = -1;
};

Child Start(const std::string& mode, const std::string& dir, const std::string& argument = {})
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Qt's notes about the platform are not part of the measurement.
        if (!std::getenv("GUI_BENCH_VERBOSE"))
            if (FILE* null = std::freopen("/dev/null", "w", stderr))
                (void)null;
        const std::string fd = std::to_string(fds[1]);
        execl(TAMBERLINE_GUI_BENCH_PROGRAM, TAMBERLINE_GUI_BENCH_PROGRAM, mode.c_str(), fd.c_str(),
              dir.c_str(), argument.empty() ? static_cast<char*>(nullptr) : argument.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// Reads up to the next line from the child; false when it ended first.
bool WaitLine(const Child& c, std::string& line)
{
    line.clear();
    char ch;
    while (read(c.fd, &ch, 1) == 1) {
        if (ch == '\n')
            return true;
        line += ch;
    }
    return false;
}

void Stop(Child& c)
{
    if (c.pid > 0) {
        kill(c.pid, SIGTERM);
        waitpid(c.pid, nullptr, 0);
    }
    if (c.fd >= 0)
        close(c.fd);
    c = {};
}

// CPU time of a process in seconds: the scheduler's nanoseconds where the system keeps them,
// otherwise user plus system time in clock ticks.
double CpuSeconds(pid_t pid)
{
    std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
    unsigned long long ns = 0;
    if (sched >> ns)
        return double(ns) / 1e9;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i)
        fields >> skip;
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char dirTemplate[] = "/tmp/tamberline-gui-bench.XXXXXX";
    const char* made = mkdtemp(dirTemplate);
    if (!made)
        return 1;
    // Developer mode in one folder; user mode in another, started on one of three scenarios.
    const std::string dir = made;
    const std::string userDir = dir + "/user";
    std::filesystem::create_directories(userDir + "/rip");
    std::ofstream(dir + "/Tamberline.cfg") << "[Root]\nDeveloperModeByDefault=1\n";
    for (const char* name : {"ep01_bd", "ep01_dvd", "ep01_web"})
        std::ofstream(userDir + "/rip/" + name + ".tlx") << "[Rip]\nScript List=" << name << ".srt\n";

    const char* platform = std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "display";
    for (const bool userMode : {false, true}) {
        std::vector<double> starts;
        for (int i = 0; i < runs; ++i) {
            const auto t0 = Clock::now();
            Child c = userMode ? Start("user-window", userDir, userDir + "/rip/ep01_dvd.tlx")
                               : Start("first-window", dir);
            std::string line;
            const bool shown = WaitLine(c, line) && line == "shown";
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            waitpid(c.pid, nullptr, 0);
            close(c.fd);
            if (!shown) {
                std::fprintf(stderr, "bench_gui: the program ended before its first window\n");
                return 1;
            }
            starts.push_back(ms);
        }
        const tl::bench::Spread spread = tl::bench::SpreadOf(starts);
        std::printf("start to %s shown (%s, %d runs): min %.1f ms, median %.1f ms, max %.1f ms"
                    " (aim: under 300 ms)\n",
                    userMode ? "the user window" : "the developer window", platform, runs,
                    spread.min, spread.median, spread.max);
    }

    Child c = Start("message-wait", dir);
    std::string line;
    if (!WaitLine(c, line) || !WaitLine(c, line) || line != "waiting") {
        std::fprintf(stderr, "bench_gui: no message window\n");
        Stop(c);
        return 1;
    }
    const double before = CpuSeconds(c.pid);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double after = CpuSeconds(c.pid);
    Stop(c);
    std::printf("CPU used over 3 s while a message window waits: %.1f ms (aim: under 10 ms)\n",
                (after - before) * 1000.0);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
