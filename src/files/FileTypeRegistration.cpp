/*
 * Writes the ".tlx" file type into a registry store file: the extension key that names the type
 * key, its flags and description, an icon beside the program, the default verb, and the open
 * command that quotes the program path and "%1". Only the command is compared with what is already
 * recorded. The other values are written again on each call.
 */
#include "files/FileTypeRegistration.h"

#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/Exceptions.h"
#include "platform/FileNames.h"
#include "platform/Files.h"

namespace tl {

namespace {

// "Файл сценария Tamberline" in cp1251, the form the store keeps for this description.
const char* const kDescription = "\xD4\xE0\xE9\xEB \xF1\xF6\xE5\xED\xE0\xF0\xE8\xFF Tamberline";

} // namespace

bool RegisterProjectFileTypeIn(const std::string& storeFile, const std::string& programPath)
{
    bool result = false;
    TRegistryStore reg(storeFile);
    reg.SetRootKey("HKEY_CLASSES_ROOT");

    reg.OpenKey("\\.tlx", true);
    reg.WriteString("", "TamberlineProject");

    reg.OpenKey("\\TamberlineProject", true);
    reg.WriteInteger("EditFlags", 0);
    reg.WriteInteger("BrowserFlags", 8);
    reg.WriteString("", kDescription);

    reg.OpenKey("\\TamberlineProject\\DefaultIcon", true);
    reg.WriteString("", FolderPartOf(programPath) + "tamberline.ico,0");

    reg.OpenKey("\\TamberlineProject\\shell", true);
    reg.WriteString("", "open");

    reg.OpenKey("\\TamberlineProject\\shell\\open\\command", true);
    const std::string command = "\"" + programPath + "\" \"%1\"";
    std::string recorded;
    bool exact = true;
    // A missing value leaves `recorded` empty, which can never equal the command because the
    // command holds at least four quote bytes, so the command is written.
    if (reg.ValueExists(""))
        recorded = reg.ReadString("", &exact);
    // A recorded command with a character above U+00FF reads back with "?" and turns `exact`
    // false, so it is rewritten even if the bytes compare equal.
    if (exact && recorded == command)
        result = true;
    else
        reg.WriteString("", command);

    // The writes above always mark the store modified, so the file is rewritten on every call.
    reg.Flush();
    return result;
}

bool RegisterProjectFileType()
{
    return RegisterProjectFileTypeIn("reg.xml", RunningProgramFile());
}

} // namespace tl
