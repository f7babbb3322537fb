#include "windows/DeveloperWindow.h"

#include <QMenuBar>

#include "windows/MainUnit.h"
#include "windows/controls/Bind.h"
#include "windows/controls/FormResources.h"
#include "windows/controls/Layout.h"
#include "windows/pictures/Pictures.h"

namespace tl {

TForm1::TForm1()
{
    RequireFormResource("TForm1");
    setupUi(this);
    // The client area is the window less a 19-pixel menu bar, whatever the style.
    MainMenu1->setFixedHeight(19);
    AdoptForm(this);
    MemoSSAHeader->SetLines({""});
    LoadReferenceEngSub->SetGlyph(LoadPicture("OpenFile"));
    SetUpDialogs();
    SetUpTabOrder();
    BindHandlers();
    DestFilesPageResize(nullptr);
    SegsPageResize(nullptr);
    DoCreate();
}

void TForm1::SetUpDialogs()
{
    SaveNewProjectDialog.Title = "Создать новый файл сценария";
    SaveNewProjectDialog.Filter = "Файл проекта Tamberline (*.TLX)|*.tlx";
    SaveNewProjectDialog.DefaultExt = ".tlx";
    SaveNewProjectDialog.Options = ofEnableSizing | ofViewDetail;

    OpenDialogProject.Title = "Открыть существующий проект";
    OpenDialogProject.Filter = "Файлы проекта Tamberline (*.TLX)|*.tlx";
    OpenDialogProject.DefaultExt = ".tlx";
    OpenDialogProject.Options = ofFileMustExist | ofEnableSizing | ofViewDetail;

    OpenDialogRefSub.Title = "Открыть референсный ансаб с таймингом рипа";
    OpenDialogRefSub.Filter = "Скрипт (SRT / SSA)|*.srt;*.ssa;*.ass";
    OpenDialogRefSub.DefaultExt = ".srt";
    OpenDialogRefSub.Options = ofFileMustExist | ofEnableSizing | ofViewDetail;
}

void TForm1::SetUpTabOrder()
{
    SetTabOrder({AddDestSRTButton, DeleteDestSRTButton, DeleteDestSRTSafetyClamp, DestSRTNameEdit,
                 ListBox1});
    SetTabOrder({ListBox2, Button3, Button5, Button6, Button7, Button8, Button9, CheckBox3, Button4,
                 ComboBox1, CheckListBox2, Button1,
                 LoadReferenceEngSub, RefSubCheckBox, Button2,
                 T1Edit, T2Edit, ShEdit, ScEdit});
}

void TForm1::BindHandlers()
{
    // Handlers of the scenario, segment and settings commands join this table as they come.
    TL_BIND(this, OnClose, Form1Close);
    TL_BIND(DestFilesPage, OnResize, DestFilesPageResize);
    TL_BIND(SegsPage, OnResize, SegsPageResize);
    TL_BIND(ListBox2, OnClick, ListBox2Click);
    TL_BIND(GroupBox3, OnResize, GroupBox3Resize);
    TL_BIND(GroupBox4, OnResize, GroupBox4Resize);
    TL_BIND_MENU(MenuItemHelp, MenuItemHelpClick);
}

void TForm1::Form1Close(TObject*, TCloseAction&)
{
    if (Form4 != nullptr)
        Form4->Close();
}

} // namespace tl
