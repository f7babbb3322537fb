#include "windows/UserWindow.h"

#include <QApplication>
#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "files/cl_filelist.h"
#include "platform/FileNames.h"
#include "platform/Strings.h"
#include "windows/BuildSeam.h"
#include "windows/DeveloperWindow.h"
#include "windows/MainUnit.h"
#include "windows/MessageWindow.h"
#include "windows/ProgramEnd.h"
#include "windows/controls/Bind.h"
#include "windows/controls/FormResources.h"
#include "windows/controls/Layout.h"

namespace tl {
namespace {

// A file's name without its folder and its last extension.
std::string ScenarioName(std::string_view path) { return ChangeFileExt(NamePartOf(path), ""); }

// What the list shows for each file: its name without extension, or with it where another
// entry would show the same, as x.tlx and x.TLX of an archive that went through Windows. Each
// shown name is unique byte for byte, so a pick, whose text selects the entry, selects its own.
std::vector<std::string> ShownScenarioNames(const std::vector<std::string>& files)
{
    std::vector<std::string> shown;
    for (const std::string& file : files)
        shown.push_back(ScenarioName(file));
    // A name given its extension may be what another shows without one (x.tlx beside
    // x.tlx.tlx), so look again; whole file names never meet.
    for (;;) {
        std::vector<size_t> alike;
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i] != files[i] && std::count(shown.begin(), shown.end(), shown[i]) > 1)
                alike.push_back(i);
        if (alike.empty())
            return shown;
        for (size_t i : alike)
            shown[i] = files[i];
    }
}

// The entry the argument names: its own file spelt byte for byte, else by name alone as the
// list looks names up (its folder and extension do not count); -1 for none.
int IndexOfArgument(const std::vector<std::string>& files, const std::string& argument)
{
    if (argument.empty())
        return -1;
    const auto own = std::find(files.begin(), files.end(), NamePartOf(argument));
    if (own != files.end())
        return static_cast<int>(own - files.begin());
    return IndexOfName(static_cast<int>(files.size()),
                       [&files](int i) { return ScenarioName(files[static_cast<size_t>(i)]); },
                       ScenarioName(argument));
}

} // namespace

TForm4::TForm4()
{
    RequireFormResource("TForm4");
    setupUi(this);
    // A fixed dialog frame whose only border icon is the system menu with its close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(400, 207);
    AdoptForm(this);
    SetTabOrder({ComboBox1, Button1, Button2, Button3, CheckBoxPureSrtOutput});
    // The form's sizes were made for a smaller font: these captions fit them only at 10 pixels.
    for (QWidget* tight : {static_cast<QWidget*>(Button2), static_cast<QWidget*>(Button3),
                           static_cast<QWidget*>(CheckBoxPureSrtOutput)}) {
        QFont small = tight->font();
        small.setPixelSize(10);
        tight->setFont(small);
    }

    SelectDirectoryDialog1.Title =
        "Выберите папку с субтитрами, в которой есть хотя бы один скрипт ретайминга TLX";
    SelectDirectoryDialog1.Options = ofFileMustExist | ofEnableSizing | ofViewDetail;

    BindHandlers();
    DoCreate();
    CentreOnScreen(this);
    Show();
    CentreOnScreen(this); // again, now that the frame is known
    ComboBox1->setFocus();
    activateWindow();
}

void TForm4::BindHandlers()
{
    TL_BIND(this, OnCreate, Form4Create);
    TL_BIND(this, OnActivate, Form4Activate);
    TL_BIND(this, OnClose, Form4Close);
    TL_BIND(this, OnHide, Form4Hide);
    TL_BIND(this, OnResize, Form4Resize);
    TL_BIND(ComboBox1, OnChange, ComboBox1Change);
    TL_BIND(Button1, OnClick, Button1Click);
    TL_BIND(Button2, OnClick, Button2Click);
    TL_BIND(Button3, OnClick, Button3Click);
    TL_BIND(CheckBoxPureSrtOutput, OnChange, CheckBoxPureSrtOutputChange);
}

void TForm4::RefillScenarioList()
{
    ProjectFileName.clear();
    if (ParamDir.empty())
        return;
    const TFileList list = TFileList::Create(ParamDir + "*.tlx");
    ComboBox1->Clear();
    std::vector<std::string> files;
    for (int i = 0; i < list.Count(); ++i)
        files.push_back(NamePartOf(list.GetFullName(i)));
    ComboBox1->SetItems(ShownScenarioNames(files));
    for (int i = 0; i < list.Count(); ++i)
        ComboBox1->SetItemData(i, list.GetFullName(i));
    int index = IndexOfArgument(files, ParamStr(1));
    if (index == -1 && ComboBox1->Count() > 0)
        index = 0;
    if (index != -1) {
        ComboBox1->SetItemIndex(index);
        ProjectFileName = ChosenScenarioFile();
    }
}

std::string TForm4::ChosenScenarioFile() const
{
    const int index = ComboBox1->ItemIndex();
    return index == -1 ? std::string() : ComboBox1->ItemData(index);
}

void TForm4::Form4Create(TObject*) { RefillScenarioList(); }

void TForm4::Form4Activate(TObject*)
{
    if (FActivated)
        return;
    FActivated = true;
    setWindowIcon(QApplication::windowIcon());
    if (Form1)
        Form1->Hide();
    SelectDirectoryDialog1.InitialDir = ParamDir;
}

void TForm4::Button3Click(TObject*)
{
    if (!SelectDirectoryDialog1.Execute())
        return;
    ParamDir = SelectDirectoryDialog1.FileName;
    if (!ParamDir.empty() && ParamDir.back() != '/')
        ParamDir += '/';
    RefillScenarioList();
}

void TForm4::ComboBox1Change(TObject*) { ProjectFileName = ChosenScenarioFile(); }

void TForm4::CheckBoxPureSrtOutputChange(TObject*) { PureSrtOutput = CheckBoxPureSrtOutput->Checked(); }

void TForm4::Button1Click(TObject*)
{
    const std::string scenario = ChosenScenarioFile();
    if (scenario.empty()) {
        ShowMessageWindow("Ась?..", "Чего собирать-то?..\n\rВыбери сначала папку,\n\r"
                                    "в которой лежат субтитры\n\rи хотя бы один файл сценария.");
        return;
    }
    // The listed name, not the typed one: typed in other letter case it names a file that does
    // not exist, which opening would create empty in the user's folder. No store is open here:
    // the build only reads the scenario, so the release after a failed build writes nothing and
    // cannot fail, and a file that is no store (or was edited meanwhile) stays as it is. A file
    // gone since it was listed fails as one that cannot be read: nothing is made in its place.
    Project = std::make_unique<TTeXtruct>(scenario, MissingFile::Refuse, FileText::Scenario);
    const uint64_t opening = Project->Opening();
    if (RunBuildScenario()) {
        // The end releases the unchanged store without writing it.
        Close();
        return;
    }
    // The build lets other commands run between its steps: one may have closed or replaced the
    // store, and a store it opened is its own. A new store may stand where the freed one stood,
    // so its own opening number tells them apart, not its address.
    if (!Project || Project->Opening() != opening)
        return;
    FreeStore(Project);
}

void TForm4::Button2Click(TObject*)
{
    FToDeveloperMode = true;
    Form1->Show();
    QCoreApplication::processEvents();
    Form1->SetFocus();
    QCoreApplication::processEvents();
    std::exception_ptr failure;
    try {
        Form1->Prepare();
    } catch (...) {
        failure = std::current_exception();
    }
    // A scenario that fails to open leaves the developer window without one, as a missing
    // file does; the switch itself is made all the same, and the error shown after it.
    ActiveForm = Form1;
    Hide();
    if (failure)
        std::rethrow_exception(failure);
}

void TForm4::Form4Close(TObject*, TCloseAction&)
{
    if (!FToDeveloperMode)
        EndProgramAtOnce();
}

void TForm4::Form4Hide(TObject*)
{
    if (WindowState() == TWindowState::wsMinimized && Form1)
        Form1->Close();
}

void TForm4::Form4Resize(TObject* Sender) { Form4Hide(Sender); }

void InitForm4Resources() { RegisterFormResource("TForm4", kFormDataType); }

} // namespace tl
