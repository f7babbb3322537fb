/*
 * Builds the developer window and wires it up. The constructor checks that the form resource is
 * registered, builds the widgets from the generated layout, then sets up the dialogs, the tab
 * order and the handler bindings before the first layout pass and the creation step. Closing this
 * window also closes the user window when there is one.
 */
#include "windows/DeveloperWindow.h"

#include <QMenuBar>

#include "windows/MainUnit.h"
#include "windows/UserWindow.h"
#include "windows/controls/Bind.h"
#include "windows/controls/FormResources.h"
#include "windows/controls/Layout.h"
#include "windows/pictures/Pictures.h"

namespace tl {

TForm1::TForm1()
{
    RequireFormResource("TForm1");
    // The widgets exist only after this call, so every later step that touches a control must come
    // after it.
    setupUi(this);
    // The client area is the window less a 19-pixel menu bar, whatever the style.
    MainMenu1->setFixedHeight(19);
    AdoptForm(this);
    // The SSA header memo starts with one empty line rather than no lines.
    MemoSSAHeader->SetLines({""});
    LoadReferenceEngSub->SetGlyph(LoadPicture("OpenFile"));
    SetUpDialogs();
    SetUpTabOrder();
    BindHandlers();
    // Run once by hand, since no resize event has come yet: the two pages' group boxes get their
    // side-by-side sizes before the window is first shown. The sender is unused, so null is
    // passed.
    DestFilesPageResize(nullptr);
    SegsPageResize(nullptr);
    // The creation step comes last, once every control, dialog and handler binding above is in
    // place.
    DoCreate();
}

void TForm1::SetUpDialogs()
{
    // Only the two open dialogs demand an existing file. Saving a new scenario may name one that
    // does not exist yet.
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
    // Each call chains only its own controls. Tab moves through one chain at a time, and the two
    // chains are kept apart.
    SetTabOrder({AddDestSRTButton, DeleteDestSRTButton, DeleteDestSRTSafetyClamp, DestSRTNameEdit,
                 ListBox1});
    SetTabOrder({ListBox2, Button3, Button5, Button6, Button7, Button8, Button9, CheckBox3, Button4,
                 ComboBox1, CheckListBox2, Button1,
                 LoadReferenceEngSub, RefSubCheckBox, Button2,
                 T1Edit, T2Edit, ShEdit, ScEdit});
}

void TForm1::BindHandlers()
{
    // Each line ties one control's event to the member of the same concern, and the handlers live
    // in the source files named in the header.
    TL_BIND(this, OnCreate, Form1Create);
    TL_BIND(this, OnActivate, Form1Activate);
    TL_BIND(this, OnClose, Form1Close);
    TL_BIND(this, OnChangeBounds, Form1ChangeBounds);
    TL_BIND(Notebook1, OnPageChanged, Notebook1PageChanged);
    TL_BIND(DestFilesPage, OnResize, DestFilesPageResize);
    TL_BIND(CheckListBox1, OnClick, CheckListBox1Click);
    TL_BIND(AddDestSRTButton, OnClick, AddDestSRTButtonClick);
    TL_BIND(DeleteDestSRTButton, OnClick, DeleteDestSRTButtonClick);
    TL_BIND(DeleteDestSRTSafetyClamp, OnChange, DeleteDestSRTSafetyClampChange);
    TL_BIND(DestSRTNameEdit, OnChange, DestSRTNameEditChange);
    TL_BIND(DestSRTNameEdit, OnKeyDown, DestSRTNameEditKeyDown);
    TL_BIND(ListBox1, OnSelectionChange, ListBox1SelectionChange);
    TL_BIND(SegsPage, OnResize, SegsPageResize);
    TL_BIND(ListBox2, OnClick, ListBox2Click);
    TL_BIND(ListBox2, OnSelectionChange, ListBox2SelectionChange);
    TL_BIND(Button3, OnClick, Button3Click);
    TL_BIND(Button4, OnClick, Button4Click);
    TL_BIND(Button5, OnClick, Button5Click);
    TL_BIND(Button6, OnClick, Button6Click);
    TL_BIND(Button7, OnClick, Button7Click);
    TL_BIND(Button8, OnClick, Button8Click);
    // Button9's click runs the same handler as Button8.
    TL_BIND(Button9, OnClick, Button8Click);
    TL_BIND(CheckBox3, OnChange, CheckBox3Change);
    TL_BIND(GroupBox3, OnResize, GroupBox3Resize);
    TL_BIND(ComboBox1, OnChange, ComboBox1Change);
    TL_BIND(Button1, OnClick, Button1Click);
    TL_BIND(GroupBox4, OnResize, GroupBox4Resize);
    TL_BIND(LoadReferenceEngSub, OnClick, LoadReferenceEngSubClick);
    TL_BIND(Button2, OnClick, Button2Click);
    TL_BIND(CheckBox1, OnChange, CheckBox1Change);
    TL_BIND(CheckBox2, OnChange, CheckBox2Change);
    TL_BIND(MemoSSAHeader, OnChange, MemoSSAHeaderChange);
    TL_BIND_MENU(MenuItemNewProject, MenuItemNewProjectClick);
    TL_BIND_MENU(MenuItemProjectLoad, MenuItemProjectLoadClick);
    TL_BIND_MENU(MenuItemHelp, MenuItemHelpClick);
    TL_BIND_MENU(MenuItemExecute, MenuItemExecuteClick);
}

// The help item has no action.
void TForm1::MenuItemHelpClick(TObject*) {}

void TForm1::Form1Close(TObject*, TCloseAction&)
{
    // In developer mode from the start there is no user window. Otherwise closing the main window
    // closes the user window with it.
    if (Form4 != nullptr)
        Form4->Close();
}

} // namespace tl
