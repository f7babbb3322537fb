/*
 * Gives each build test a fresh temporary folder with the scenario BD.tlx open in memory, a
 * BuildRecorder as the user interface, and Srt and Ass to write source texts. Tests call File,
 * Outputs, Segments and Header to lay out sources and the scenario's lists, then Build or Outcome.
 * Both run BuildScenario on that same scenario object and ui, so recorded calls and messages pile
 * up across builds until a test replaces ui.
 */
#pragma once
// A folder with a scenario open in memory, and the source texts the build tests make.
#include <memory>
#include <string>
#include <vector>

#include "BuildRecorder.h"
#include "retiming/Build.h"
#include "scripts/TimeText.h"
#include "storage/Keys.h"
#include "storage/TeXtruct.h"
#include "support/TestFiles.h"

namespace tl::test {

inline const std::string kStopped = "СБОРКА ПРЕРВАНА!";
inline const std::string kEventsTail =
    "\r\n\r\n[Events]\r\nFormat: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text";

struct Phrase {
    int32_t start, end;
    std::string text;
};

inline std::string Srt(const std::vector<Phrase>& phrases)
{
    std::string s;
    int n = 0;
    for (const Phrase& p : phrases)
        s += std::to_string(++n) + "\n" + MsToSrtTime(p.start) + " --> " + MsToSrtTime(p.end) +
             "\n" + p.text + "\n\n";
    return s;
}

inline std::string Ass(const std::string& title, const std::vector<std::string>& events)
{
    std::string s = "[Script Info]\nTitle: " + title +
                    "\nScriptType: v4.00+\n\n[V4+ Styles]\n"
                    "Format: Name, Fontname, Fontsize\nStyle: Default,Arial,20\n\n[Events]\n"
                    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    for (const std::string& e : events)
        s += e + "\n";
    return s;
}

// A folder with a scenario BD.tlx open in memory; the build writes into BD/.
class Workspace {
public:
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    std::string Out(const std::string& name = "") const { return dir + "/BD/" + name; }
    void File(const std::string& name, const std::string& bytes) { WriteFile(Path(name), bytes); }

    // Opened on first use, so a test can write BD.tlx bytes itself or swap in another project
    // beforehand; every helper after that shares one in-memory store.
    TTeXtruct& Scenario()
    {
        if (!project)
            project = std::make_unique<TTeXtruct>(Path("BD.tlx"));
        return *project;
    }
    void Outputs(const std::vector<std::string>& names) { Scenario().WriteList(keys::ScriptList, names); }
    void Segments(const std::string& output, const std::vector<std::string>& lines)
    {
        Scenario().WriteList(keys::SegmentsPath(output), lines);
    }
    void Header(const std::vector<std::string>& lines) { Scenario().WriteLines(keys::SsaHeader, lines); }

    bool Build(bool pureSrt = false) { return BuildScenario(&Scenario(), pureSrt, ui); }
    // What a build tells the user ("caption: text"), or "built" when it went through.
    std::string Outcome(bool pureSrt = false)
    {
        if (Build(pureSrt))
            return "built";
        // A build that stops with no message, or with several, is reported by their count, so it
        // cannot pass as a single expected message.
        if (ui.messages.size() != 1)
            return std::to_string(ui.messages.size()) + " messages";
        return ui.messages[0].first + ": " + ui.messages[0].second;
    }

    TempDir folder;
    // Set from folder, which is declared above it; members are initialised in declaration order,
    // so moving this line above folder would read a TempDir not yet made.
    const std::string dir = folder.Path();
    std::unique_ptr<TTeXtruct> project;
    BuildRecorder ui;
};

} // namespace tl::test
