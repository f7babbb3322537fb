#pragma once
// File-name routines. A path's folder part and name part meet at its last "/": on Linux a ":" or
// "\" is an ordinary byte of a name ("Re:Zero 01.tlx"). The extension rule alone also stops at
// "\" and ":", as the stored names expect.
#include <string>
#include <string_view>

namespace tl {

// From the last "." that stands after the last "/", "\" or ":", dot included; empty when none.
std::string ExtractFileExt(std::string_view name);
// Replaces that extension, or appends `ext` when there is none.
std::string ChangeFileExt(std::string_view name, std::string_view ext);
// The folder of a path: up to and including the last "/", empty when none.
std::string FolderPartOf(std::string_view path);
// The name of a path without its folder: everything after the last "/".
std::string NamePartOf(std::string_view path);
// A path relative to `workingFolder` as an absolute one: the folder, "/" and `path` without its
// "." and empty components (a final one leaves the "/" before it, so a folder stays a folder).
// ".." is kept: after a link it need not lead back. An empty or absolute `path`, or an empty
// folder, is returned as is.
std::string AbsolutePath(std::string_view path, std::string_view workingFolder);

} // namespace tl
