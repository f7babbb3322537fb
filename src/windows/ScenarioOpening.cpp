// Opening a scenario in the developer window and filling the window from it.
#include "windows/DeveloperWindow.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "files/cl_filelist.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "scripts/Script.h"
#include "storage/Keys.h"
#include "windows/BuildSeam.h"
#include "windows/MainUnit.h"
#include "windows/MessageWindow.h"
#include "windows/controls/Commands.h"
#include "windows/controls/Guard.h"

namespace tl {
namespace {

constexpr const char* kOldFormatCaption = "Гомен насай... v_v";
constexpr const char* kOldFormatText =
    "Этот HVN файл создан Corbindale версии 0.91. При переходе к версии 0.92 формат файла "
    "сценария изменился.\n\r\n\r"
    "Чтобы можно было использовать этот сценарий, откройте его в текстовом редакторе, замените "
    "строчку\n\r"
    "[Rip/<имя вашего рипа>]\n\r"
    "на\n\r"
    "[Rip]\n\r"
    ", а также удалите строчку\n\r"
    "Rips=<список рипов>";

} // namespace

void TForm1::Prepare()
{
    if (ProjectFileName.empty())
        ProjectFileName = Cfg->ReadStr(keys::CurrentProject);
    if (FileExists(ProjectFileName))
        ProjectOpen(ProjectFileName);
    const std::string lastUsedDir = Cfg->ReadStr(keys::LastUsedDir);
    SaveNewProjectDialog.InitialDir = lastUsedDir;
    OpenDialogProject.InitialDir = lastUsedDir;
}

void TForm1::ProjectOpen(const std::string& FileName)
{
    try {
        // The new file is refused, if at all, while the open scenario is still open and shown:
        // the configuration must be able to name it, an existing file must be a scenario.
        Cfg->CheckStorable(FileName);
        // Written before the new file is read, which may be the same file.
        if (Project)
            Project->Flush();
        auto opened = std::make_unique<TTeXtruct>(FileName, MissingFile::Create, FileText::Scenario);
        // A scenario that opens but cannot be written (a read-only file, a full disk) would
        // take the author's edits only to lose them: it fails here like one that cannot be
        // opened, before the window or the configuration names it. Filling the window writes
        // the file anyway, so this write changes nothing that opening would not.
        opened->Flush();
        FreeStore(Project);
        Project = std::move(opened);
    } catch (...) {
        // The controls stand again over the scenario still open, if any.
        Panel1->setVisible(Project != nullptr);
        throw;
    }
    SetCaption(NamePartOf(FileName) + " - Tamberline, РЕЖИМ ДЕВЕЛОПЕРА");
    const bool oldFormat = !Project->ReadStr(keys::Rips).empty();
    Cfg->WriteStr(keys::CurrentProject, FileName);
    WriteConfigNow();
    RefillProjectForms();
    // Last, once the window shows this scenario whole: what the author does during the wait
    // acts on it. The loop ends after the message, once the running command has returned.
    if (oldFormat) {
        ShowMessageWindow(kOldFormatCaption, kOldFormatText);
        AfterCommand(EndEventLoop);
    }
}

void TForm1::RefillProjectForms()
{
    Panel1->show();
    const std::string folder = FolderPartOf(Project->FileName());
    const TFileList files = TFileList::CreateMulti({folder + "*.srt", folder + "*.ssa", folder + "*.ass"});
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(files.Count()));
    for (int i = files.Count() - 1; i >= 0; --i)
        names.push_back(NamePartOf(files.GetFullName(i)));
    CheckListBox1->SetItems(names);
    RefillRipForms();
}

void TForm1::RefillRipForms()
{
    Panel1->show();
    std::vector<std::string> outputs;
    Project->ReadList(keys::ScriptList, outputs);
    ListBox1->SetItems(outputs);
    ListBox1->SetItemIndex(ListBox1->IndexOf(Project->ReadStr(keys::CurrentDestFile)));
    DestSRTNameEdit->SetText(Project->ReadStr(keys::CurrentDestFile));
    if (ListBox1->ItemIndex() < 0)
        Notebook1->SetPageIndex(0);
    else
        Notebook1->SetPageIndex(Project->ReadInt(keys::TabIndex));
    ComboBox1->Clear();
    std::vector<std::string> sources;
    Project->ReadList(keys::SelectedSourcesList, sources);
    for (const std::string& name : sources) {
        const int i = CheckListBox1->IndexOf(name);
        if (i >= 0)
            CheckListBox1->SetChecked(i, true);
    }
    CheckListBox1Click(nullptr);
    RefillDestFileForms();
    CheckBox3->SetChecked(Project->ReadInt(keys::ClearSelections) != 0);
    std::vector<std::string> header;
    Project->ReadLines(keys::SsaHeader, header);
    MemoSSAHeader->SetLines(header);
}

void TForm1::RefillDestFileForms()
{
    const std::string name = DestSRTNameEdit->Text();
    if (name.empty()) {
        SegsPage->SetCaption("Сегменты");
        return;
    }
    SegsPage->SetCaption("Сегменты файла " + name);
    CheckListBox2->Clear();
    const std::string source = Project->ReadStr(keys::ActiveSourcePath(name));
    if (!source.empty() && ComboBox1->IndexOf(source) < 0)
        ComboBox1->Add(source);
    ComboBox1->SetText(source);
    ComboBox1->SetItemIndex(ComboBox1->IndexOf(ComboBox1->Text()));
    ComboBox1Change(nullptr);
    RefScript.reset();
    const std::string reference = Project->ReadStr(keys::RefSubPath(name));
    if (FileExists(reference))
        LoadRefSub(reference);
    else
        RefSubCheckBox->Clear();
    std::vector<std::string> segments;
    // A name typed and left in the edit comes back from CurrentDestFile naming no listed
    // output; in section Rip it may name the output list or the SSA header, no segments. The
    // shown output decides, not the edit.
    if (const std::string shown = ShownOutput(); !shown.empty())
        Project->ReadList(keys::SegmentsPath(shown), segments);
    ListBox2->SetItems(segments);
    const int selected = Project->ReadInt(keys::SelectedSegPath(name));
    if (ListBox2->Count() > 0 && selected < ListBox2->Count())
        ListBox2->SetItemIndex(selected);
}

void TForm1::MenuItemNewProjectClick(TObject*)
{
    SaveNewProjectDialog.InitialDir = Cfg->ReadStr(keys::LastUsedDir);
    if (!SaveNewProjectDialog.Execute())
        return;
    // The pages stay up: an opening that fails hides them itself, and one refused before the
    // open scenario is closed leaves the window showing that scenario.
    ProjectOpen(SaveNewProjectDialog.FileName);
}

void TForm1::MenuItemProjectLoadClick(TObject*)
{
    if (!OpenDialogProject.Execute())
        return;
    ProjectOpen(OpenDialogProject.FileName);
}

void TForm1::MenuItemExecuteClick(TObject*) { RunBuildScenario(); }

void TForm1::Notebook1PageChanged(TObject*)
{
    if (Notebook1->PageIndex() == 1 && ListBox1->ItemIndex() < 0)
        Notebook1->SetPageIndex(0);
    if (!Project)
        Notebook1->SetPageIndex(2);
    else
        Project->WriteInt(keys::TabIndex, Notebook1->PageIndex());
}

void TForm1::ListBox1SelectionChange(TObject*, bool)
{
    const int selected = ListBox1->ItemIndex();
    if (selected < 0) {
        DestSRTNameEdit->SetText("");
        return;
    }
    DestSRTNameEdit->SetText(ListBox1->Item(selected));
    Project->WriteStr(keys::CurrentDestFile, DestSRTNameEdit->Text());
    RefillDestFileForms();
}

} // namespace tl
