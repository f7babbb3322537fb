// The source and reference phrase lists, the source chooser and the segment selection.
#include "windows/DeveloperWindow.h"

#include <exception>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "retiming/PhraseRows.h"
#include "retiming/SegmentLine.h"
#include "scripts/Script.h"
#include "storage/Keys.h"
#include "windows/MainUnit.h"
#include "windows/MessageWindow.h"

namespace tl {
namespace {

// The source caption starts with the Cyrillic С, the reference one with the Latin C.
constexpr const char* kSourceNotLoaded = "Скрипт не загружен!";
constexpr const char* kReferenceNotLoaded = "Cкрипт не загружен!";

bool IsFile(const std::string& path) { return FileExists(path) && !DirectoryExists(path); }

// Hidden while every row is set, as one change of the selection.
void Highlight(TCustomListBox* list, const std::vector<char>& rows)
{
    list->hide();
    list->SetHighlight(rows);
    list->show();
}

// The chooser's entry that stands for file `file` of the list: the one look-up of a name, done
// among the entries that the same look-up among the files takes for this file. So of
// "ep01.srt" and "EP01.srt" each ticks and unticks its own entry only.
int EntryOfFile(const std::vector<std::string>& entries, const std::vector<std::string>& files, int file)
{
    const std::string& name = files[static_cast<size_t>(file)];
    std::vector<int> own;
    for (size_t e = 0; e < entries.size(); ++e)
        if (SameTextAscii(entries[e], name) && IndexOfName(files, entries[e]) == file)
            own.push_back(static_cast<int>(e));
    const auto ownAt = [&](int i) -> const std::string& {
        return entries[static_cast<size_t>(own[static_cast<size_t>(i)])];
    };
    const int found = IndexOfName(static_cast<int>(own.size()), ownAt, name);
    return found < 0 ? -1 : own[static_cast<size_t>(found)];
}

} // namespace

void TForm1::ComboBox1Change(TObject*)
{
    CheckListBox2->Clear();
    SrcScript.reset();
    if (!Project)
        return;
    const std::string path = FolderPartOf(Project->FileName()) + ComboBox1->Text();
    if (!IsFile(path))
        return;
    try {
        SrcScript = TScript::Create(path);
    } catch (const std::exception& e) {
        ShowMessageWindow(kSourceNotLoaded, e.what());
        return;
    }
    CheckListBox2->SetItems(SortedPhraseRows(*SrcScript));
    RepaintSelectedSegs();
    StoreForShownOutput([this](const std::string& output) {
        Project->WriteStr(keys::ActiveSourcePath(output), ComboBox1->Text());
    });
}

void TForm1::CheckListBox1Click(TObject*)
{
    const std::vector<std::string> files = CheckListBox1->Items();
    const auto followTicks = [this, &files] {
        for (int i = 0; i < CheckListBox1->Count(); ++i) {
            const std::string& name = files[static_cast<size_t>(i)];
            const int entry = EntryOfFile(ComboBox1->Items(), files, i);
            if (CheckListBox1->Checked(i) && entry < 0)
                ComboBox1->Add(name);
            else if (!CheckListBox1->Checked(i) && entry >= 0)
                ComboBox1->Delete(entry);
        }
    };
    followTicks();
    try {
        Project->WriteList(keys::SelectedSourcesList, ComboBox1->Items());
    } catch (const Exception&) {
        // The scenario cannot hold that file's name: its tick is taken back, so the chooser
        // offers what is stored and the next tick is not refused for it again.
        for (int i = 0; i < CheckListBox1->Count(); ++i)
            if (!IsStorableText(files[static_cast<size_t>(i)]))
                CheckListBox1->SetChecked(i, false);
        followTicks();
        throw;
    }
    Project->Flush();
}

void TForm1::LoadReferenceEngSubClick(TObject*)
{
    OpenDialogRefSub.InitialDir = Cfg->ReadStr(keys::LastSrtDir);
    if (!OpenDialogRefSub.Execute())
        return;
    Cfg->WriteStr(keys::LastSrtDir, FolderPartOf(OpenDialogRefSub.FileName));
    LoadRefSub(OpenDialogRefSub.FileName);
}

void TForm1::LoadRefSub(const std::string& FileName)
{
    RefScript.reset();
    try {
        RefScript = TScript::Create(FileName);
    } catch (const std::exception& e) {
        RefSubCheckBox->Clear();
        ShowMessageWindow(kReferenceNotLoaded, e.what());
        return;
    }
    // Sorted first; the old rows go only then.
    RefSubCheckBox->SetItems(SortedPhraseRows(*RefScript));
    RepaintSelectedSegs();
    StoreForShownOutput([&FileName](const std::string& output) {
        Project->WriteStr(keys::RefSubPath(output), FileName);
    });
}

// A click on a segment line does nothing beyond the selection handling.
void TForm1::ListBox2Click(TObject*) {}

void TForm1::ListBox2SelectionChange(TObject*, bool)
{
    const int selected = ListBox2->ItemIndex();
    if (selected < 0)
        return;
    const std::string line = ListBox2->Item(selected);
    T1Edit->SetText(SegmentT1Text(line));
    T2Edit->SetText(SegmentT2Text(line));
    ShEdit->SetText(SegmentSignedShiftText(line));
    ScEdit->SetText(SegmentScaleText(line));
    RepaintSelectedSegs();
    StoreForShownOutput([selected](const std::string& output) {
        Project->WriteInt(keys::SelectedSegPath(output), selected);
    });
}

void TForm1::RepaintSelectedSegs()
{
    const int selected = ListBox2->ItemIndex();
    if (selected < 0)
        return;
    const std::string line = ListBox2->Item(selected);
    const SegmentCover cover = CoverOf(line);
    if (ComboBox1->Text() == cover.source)
        Highlight(CheckListBox2, RowsInSpan(CheckListBox2->Items(), cover.t1, cover.t2));
    else
        CheckListBox2->SetHighlight({});
    Highlight(RefSubCheckBox,
              RowsInSpan(RefSubCheckBox->Items(), cover.reference.rt1, cover.reference.rt2));
}

void TForm1::FlushSegs()
{
    StoreForShownOutput([this](const std::string& output) {
        Project->WriteList(keys::SegmentsPath(output), ListBox2->Items());
    });
    Project->Flush();
}

} // namespace tl
