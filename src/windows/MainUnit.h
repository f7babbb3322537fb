#pragma once
// The main unit: the shared globals of the windows and the program entry; its end is in
// ProgramEnd.h.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/Config.h"
#include "storage/TeXtruct.h"

class QApplication;

namespace tl {

class TForm;
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TScript;

// Cfg and AppDir live with the configuration start-up (storage/Config.h).

// The open scenario store, or none. Freed by whoever replaces it, and at the end; a free writes
// its file only when something in it changed since the file was read or last written.
extern std::unique_ptr<TTeXtruct> Project;

// The scripts shown in the developer window; the window owns them, the end does not free them.
extern std::unique_ptr<TScript> SrcScript;
extern std::unique_ptr<TScript> RefScript;
// The window that runs builds: the developer window or the user window.
extern TForm* ActiveForm;
// The folder the user window lists; it ends in "/" whenever the system made it.
extern std::string ParamDir;
// The scenario chosen in the user window, or empty.
extern std::string ProjectFileName;
extern bool PureSrtOutput;
inline constexpr std::string_view DirSeparator = "/";

extern TForm1* Form1;
// The newest message window while it is open; none once a message window has closed.
extern TForm2* Form2;
extern TForm3* Form3;
// The user window, or none in developer mode from the start.
extern TForm4* Form4;

// The command-line arguments as bytes, argument 0 first; the program entry keeps them.
void SetCommandLine(std::vector<std::string> args);
// Argument i, or empty when there is none.
std::string ParamStr(size_t i);

// The application object's look and settings, the same in the program and in its tests.
void InitApplication(QApplication& app);

// Deletes every top-level window (owned ones go with their owner) and clears the window globals.
void DestroyTopLevelWindows();

// Writes the configuration file now; every handler that stores a setting at once calls it. The
// first write of a run that fails is shown in the error box, naming the file; later ones are
// not shown again, and the settings go on in memory for the rest of the run.
void WriteConfigNow();
// Whether a failed write of the configuration has been shown in this run.
extern bool ConfigFailureShown;

// Registers the developer window's form resource.
void MainUnitInit();

// Start-up, the event loop and the end. The exit status: that of the end once the loop has run;
// 1 when the configuration cannot be opened or a window cannot be made, shown in a box as well.
int MainProgram(int argc, char** argv);

// The same with the program file given (its folder holds the configuration) and a step run
// just before the event loop; for test and timing drivers.
int MainProgramWith(int argc, char** argv, std::string_view programFile,
                    const std::function<void()>& beforeLoop);

} // namespace tl
