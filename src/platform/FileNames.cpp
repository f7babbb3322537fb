/*
 * Splits and joins path strings as text only, without touching the file system. NameStart splits a
 * path at its last "/". ExtStart finds where an extension begins. AbsolutePath joins a relative
 * path onto a working folder one part at a time.
 */
#include "platform/FileNames.h"

#include <algorithm>

namespace tl {

namespace {
// Position after the last "/", 0 when there is none.
size_t NameStart(std::string_view path)
{
    const size_t slash = path.rfind('/');
    // For "a/b/c.txt" the result is 4.
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// The extension's own rule: a "." before the last "/", "\" or ":" starts none.
size_t ExtStart(std::string_view name)
{
    const size_t dot = name.rfind('.');
    // For "dir.d/file", the dot at 3 comes before the "/" at 5, so the name has no extension and
    // its size is returned.
    const size_t delimiter = name.find_last_of("/\\:");
    if (dot == std::string_view::npos || (delimiter != std::string_view::npos && dot < delimiter))
        return name.size();
    return dot;
}
} // namespace

// The dot is included, and only the last extension is taken: "x.tar.gz" gives ".gz".
std::string ExtractFileExt(std::string_view name) { return std::string(name.substr(ExtStart(name))); }

// "a.txt" with ".log" gives "a.log"; a name without an extension just has `ext` appended.
std::string ChangeFileExt(std::string_view name, std::string_view ext)
{
    std::string r(name.substr(0, ExtStart(name)));
    r.append(ext);
    return r;
}

std::string FolderPartOf(std::string_view path) { return std::string(path.substr(0, NameStart(path))); }

std::string NamePartOf(std::string_view path) { return std::string(path.substr(NameStart(path))); }

std::string AbsolutePath(std::string_view path, std::string_view workingFolder)
{
    // An empty or absolute path, or an empty working folder, is returned unchanged.
    if (path.empty() || path.front() == '/' || workingFolder.empty())
        return std::string(path);
    std::string r(workingFolder);
    for (size_t start = 0;;) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        const bool last = end == path.size();
        // Empty parts from "//" and "." parts are dropped, while ".." is kept as it is. So
        // "./a//b" with "/w" gives "/w/a/b".
        if (!part.empty() && part != ".") {
            if (r.back() != '/')
                r += '/';
            r.append(part);
        } else if (last && r.back() != '/')
            r += '/';
        if (last)
            return r;
        start = end + 1;
    }
}

} // namespace tl
