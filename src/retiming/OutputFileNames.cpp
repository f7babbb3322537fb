/*
 * Checks typed output-file names byte by byte and turns typed text into the list's ".srt" name.
 */
#include "retiming/OutputFileNames.h"

#include "platform/FileNames.h"
#include "platform/Strings.h"

namespace tl {
namespace {

bool IsNameLetter(unsigned char c) { return (c >= 0x30 && c <= 0x39) || c >= 0x41; }

bool IsNameInnerByte(unsigned char c)
{
    switch (c) {
    case 0x20: case 0x28: case 0x29: case 0x2B: case 0x2C: case 0x2D: case 0x2E:
        return true;
    default:
        return IsNameLetter(c);
    }
}

} // namespace

bool IsValidOutputFileName(std::string_view name)
{
    if (name.empty() || !IsNameLetter(static_cast<unsigned char>(name.front())))
        return false;
    for (size_t i = 1; i < name.size(); ++i)
        if (!IsNameInnerByte(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

std::string OutputFileNameFor(std::string_view typed)
{
    // Trimmed after the extension is changed, so outer blanks go but a blank before the extension
    // stays: " ep1 .txt" gives "ep1 .srt".
    return std::string(Trim(ChangeFileExt(typed, ".srt")));
}

} // namespace tl
