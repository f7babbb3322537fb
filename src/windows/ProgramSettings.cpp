// The program settings kept in the configuration: the two check boxes and the window geometry.
#include "storage/Config.h"
#include "storage/Keys.h"
#include "windows/DeveloperWindow.h"
#include "windows/MainUnit.h"

namespace tl {

void TForm1::CheckBox1Change(TObject*)
{
    Cfg->WriteInt(keys::DeveloperModeByDefault, CheckBox1->Checked() ? 1 : 0);
    WriteConfigNow();
}

void TForm1::CheckBox2Change(TObject*)
{
    Cfg->WriteInt(keys::KillSrtTags, CheckBox2->Checked() ? 1 : 0);
    WriteConfigNow();
}

void TForm1::Form1ChangeBounds(TObject*)
{
    // The geometry that start-up applies is not written back.
    if (!FActivated)
        return;
    if (WindowState() == TWindowState::wsMaximized) {
        // The bounds keep the normal geometry to come back to.
        Cfg->WriteInt(keys::FormMaximized, 1);
    } else {
        Cfg->WriteInt(keys::FormWidth, width());
        Cfg->WriteInt(keys::FormHeight, height());
        Cfg->WriteInt(keys::FormTop, y());
        Cfg->WriteInt(keys::FormLeft, x());
        Cfg->WriteInt(keys::FormMaximized, 0);
    }
    WriteConfigNow();
}

} // namespace tl
