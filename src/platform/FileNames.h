#pragma once
// File-name routines. "/", "\" and ":" all end a folder part, as the stored names expect.
#include <string>
#include <string_view>

namespace tl {

// From the last "." that stands after the last "/", "\" or ":", dot included; empty when none.
std::string ExtractFileExt(std::string_view name);
// Replaces that extension, or appends `ext` when there is none.
std::string ChangeFileExt(std::string_view name, std::string_view ext);
// Everything up to and including the last "/", "\" or ":"; empty when none.
std::string ExtractFilePath(std::string_view name);
// The folder of a path as the OS reads it: up to and including the last "/", empty when none.
// A ":" or "\" in a folder name is an ordinary character here.
std::string FolderPartOf(std::string_view path);
// Everything after the last "/", "\" or ":".
std::string ExtractFileName(std::string_view name);
// A path relative to `workingFolder` as an absolute one: the folder, "/" and `path` without its
// "." and empty components (a final one leaves the "/" before it, so a folder stays a folder).
// ".." is kept: after a link it need not lead back. An empty or absolute `path`, or an empty
// folder, is returned as is.
std::string AbsolutePath(std::string_view path, std::string_view workingFolder);

} // namespace tl
