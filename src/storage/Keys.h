#pragma once
// Every path of the configuration file and of the scenario files, spelled once.
#include <string>
#include <string_view>

namespace tl::keys {

// The configuration file beside the program file.
inline constexpr std::string_view ConfigFileName = "Tamberline.cfg";

// Configuration keys; all in section Root, so their paths hold no "/".
inline constexpr std::string_view DeveloperModeByDefault = "DeveloperModeByDefault"; // integer, 1 = developer mode
inline constexpr std::string_view KillSrtTags = "KillSrtTags";                       // integer 1 or 0
inline constexpr std::string_view CurrentProject = "CurrentProject";                 // path of the last scenario
inline constexpr std::string_view LastUsedDir = "LastUsedDir";                       // folder; only ever written by hand
inline constexpr std::string_view LastSrtDir = "LastSrtDir";                         // folder with final "/"
inline constexpr std::string_view FormWidth = "FormWidth";
inline constexpr std::string_view FormHeight = "FormHeight";
inline constexpr std::string_view FormTop = "FormTop";
inline constexpr std::string_view FormLeft = "FormLeft";
inline constexpr std::string_view FormMaximized = "FormMaximized"; // integer, 1 = maximised

// Scenario keys.
inline constexpr std::string_view RipSection = "Rip";
inline constexpr std::string_view ScriptList = "Rip/Script List";         // list of output file names
inline constexpr std::string_view SsaHeader = "Rip/SSA Header";           // multi-line SSA header
inline constexpr std::string_view CurrentDestFile = "CurrentDestFile";    // name of the current output file
inline constexpr std::string_view TabIndex = "TabIndex";                  // page: 0 files, 1 segments, 2 settings
inline constexpr std::string_view SelectedSourcesList = "SelectedSourcesList"; // list of ticked source names
inline constexpr std::string_view ClearSelections = "ClearSelections";    // Boolean
inline constexpr std::string_view Rips = "Rips";                          // present only in the older format

// Per-output-file keys; `name` is the output file name.
inline constexpr std::string_view ActiveSourceKey = "ActiveSource";
inline constexpr std::string_view RefSubKey = "RefSub";
inline constexpr std::string_view SelectedSegKey = "SelectedSeg";

// List of the output file's segment lines, in section Rip.
inline std::string SegmentsPath(std::string_view name) { return std::string(RipSection) + "/" + std::string(name); }
// File name of the output file's active source script, relative to the scenario folder.
inline std::string ActiveSourcePath(std::string_view name) { return std::string(name) + "/" + std::string(ActiveSourceKey); }
// Path of the output file's reference script, as it was loaded.
inline std::string RefSubPath(std::string_view name) { return std::string(name) + "/" + std::string(RefSubKey); }
// Index of the selected segment, from 0.
inline std::string SelectedSegPath(std::string_view name) { return std::string(name) + "/" + std::string(SelectedSegKey); }

} // namespace tl::keys
