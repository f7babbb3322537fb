#pragma once
// A start of the program inside the test process: a scratch configuration and working folder,
// the command line, and the main window made, shown and activated as the program entry does.
#include <memory>
#include <string>
#include <vector>

#include "QtEnvironment.h"
#include "windows/DeveloperWindow.h"
#include "windows/MainUnit.h"
#include "windows/UserWindow.h"

namespace tl::test {

class StartUpWorld : public ScratchWorld {
public:
    // The file-type record (reg.xml) lands in the scratch folder, not in the build tree.
    StartUpWorld() : cwd_(Dir()) {}
    ~StartUpWorld() { DestroyTopLevelWindows(); }

    // Argument 0 and, when not empty, the first argument; then the main window's creation.
    void Create(const std::string& argument = {})
    {
        std::vector<std::string> args{"tamberline"};
        if (!argument.empty())
            args.push_back(argument);
        SetCommandLine(args);
        Form1 = new TForm1();
    }
    // The event loop's start: the main window shown and activated, pending events run.
    void Activate()
    {
        Form1->Show();
        Form1->activateWindow();
        Pump();
    }
    void Start(const std::string& argument = {})
    {
        Create(argument);
        Activate();
    }

    // A folder of scenarios and subtitles: a copy of examples/.
    std::string CopyExamples(const std::string& name = "rip") const { return CopyExamplesTo(*this / name); }

private:
    ScopedWorkingDir cwd_;
};

} // namespace tl::test
