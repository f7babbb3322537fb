#include "platform/FileNames.h"

namespace tl {

namespace {
// Position after the last folder delimiter, 0 when there is none.
size_t NameStart(std::string_view name)
{
    const size_t p = name.find_last_of("/\\:");
    return p == std::string_view::npos ? 0 : p + 1;
}

size_t ExtStart(std::string_view name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot < NameStart(name))
        return name.size();
    return dot;
}
} // namespace

std::string ExtractFileExt(std::string_view name) { return std::string(name.substr(ExtStart(name))); }

std::string ChangeFileExt(std::string_view name, std::string_view ext)
{
    std::string r(name.substr(0, ExtStart(name)));
    r.append(ext);
    return r;
}

std::string ExtractFilePath(std::string_view name) { return std::string(name.substr(0, NameStart(name))); }

std::string FolderPartOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ExtractFileName(std::string_view name) { return std::string(name.substr(NameStart(name))); }

} // namespace tl
