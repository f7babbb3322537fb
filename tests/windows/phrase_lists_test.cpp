// The segments page: the source chooser following the ticked files, loading the source and the
// reference script, and the highlight of the phrases the selected segment covers.
#include <filesystem>

#include "ScenarioWorld.h"
#include "scripts/Script.h"
#include "storage/Keys.h"
#include "windows/controls/Guard.h"

namespace tl {
namespace {

using test::kFrom;

// Builds SRT text with one phrase per start time, numbered from 1, each ending at 00:10:00,000 and
// reading "phrase n"; for example {"00:00:03,000"} gives "1\n00:00:03,000 --> 00:10:00,000\nphrase
// 1\n\n", and an empty list gives an empty string.
std::string Srt(const std::vector<const char*>& starts)
{
    std::string text;
    int n = 0;
    for (const char* start : starts) {
        ++n;
        text += std::to_string(n) + "\n" + start + " --> 00:10:00,000\nphrase " + std::to_string(n) + "\n\n";
    }
    return text;
}

// T1 2 s, T2 4 s, shift +0.5 s, scale 1.5: the reference span is [2.5 s, 5.5 s).
const std::string kSegment = "00:00:02,000..00:00:04,000, +00:00:00,500, x1.50000" + kFrom + "src.srt";

// The fixture only writes the scratch files; each test opens the scenario itself, so a test can
// first change the files or open another scenario instead.
class PhraseLists : public test::ScenarioWorld {
protected:
    void SetUp() override
    {
        ScenarioWorld::SetUp();
        // The starts straddle T1 = 2 s and T2 = 4 s by one millisecond each, so the highlight
        // shows which end is inclusive: rows 1 (2,000) and 2 (3,999) fall inside, rows 0 and 3
        // outside.
        Put("src.srt", Srt({"00:00:01,999", "00:00:02,000", "00:00:03,999", "00:00:04,000"}));
        // The same straddle around the reference span [2.5 s, 5.5 s): 2,499 and 5,500 fall
        // outside, 2,500 and 5,499 inside, so rows 1 and 2 are the expected highlight.
        refPath = Put("ref.srt", Srt({"00:00:02,499", "00:00:02,500", "00:00:05,499", "00:00:05,500"}));
        Put("other.srt", Srt({"00:00:03,000"}));
        Put("empty.srt", "");
        Put("bad.srt", "x\n");
        path = Put("ep.tlx", "[Root]\nCurrentDestFile=out.srt\nSelectedSourcesList=src.srt\n[Rip]\n"
                             "Script List=out.srt\nout.srt=" + kSegment + "\n[out.srt]\n"
                             "ActiveSource=src.srt\nRefSub=" + refPath + "\n");
    }
    // Sets the chooser's text and calls its change handler directly, so the load runs without the
    // window being shown or focused.
    void Choose(const char* source)
    {
        form->ComboBox1->SetText(source);
        form->ComboBox1Change(nullptr);
    }
    std::string path, refPath;
};

TEST_F(PhraseLists, OpeningShowsBothScriptsAndHighlightsTheStoredSegment)
{
    OpenScenario(path);
    // The chooser takes the name stored under the output file's ActiveSource key.
    EXPECT_EQ(form->ComboBox1->Text(), "src.srt");
    // Each row is the phrase start, two spaces, then the phrase text.
    EXPECT_EQ(form->CheckListBox2->Items(),
              (std::vector<std::string>{"00:00:01,999  phrase 1", "00:00:02,000  phrase 2",
                                        "00:00:03,999  phrase 3", "00:00:04,000  phrase 4"}));
    EXPECT_EQ(form->RefSubCheckBox->Count(), 4);
    ASSERT_NE(SrcScript, nullptr);
    ASSERT_NE(RefScript, nullptr);
    // The scenario's only segment is selected on opening, which is what drives the highlights
    // checked next.
    EXPECT_EQ(form->ListBox2->ItemIndex(), 0);
    // T1 is taken and T2 is not; likewise R1 and R2.
    EXPECT_EQ(Highlighted(form->CheckListBox2), (std::vector<int>{1, 2}));
    EXPECT_EQ(Highlighted(form->RefSubCheckBox), (std::vector<int>{1, 2}));
    // The loads stored their keys in memory; the opening's flush came before them.
    EXPECT_EQ(Project->ReadStr(keys::ActiveSourcePath("out.srt")), "src.srt");
    EXPECT_EQ(Project->ReadStr(keys::RefSubPath("out.srt")), refPath);
}

TEST_F(PhraseLists, TheHighlightFollowsTheSelectedSegment)
{
    OpenScenario(path);
    struct Case {
        const char* name;
        std::string line;
        std::vector<int> source, reference;
    };
    const std::string tail = kFrom + "src.srt";
    // Expected rows follow the span rule: a zero scale gives an empty reference span; a T2 at or
    // before T1 empties both; a segment naming another source, or src.srt in other letter case,
    // highlights nothing in the source list but still spans the reference; -0.001 s with x0.2505
    // gives [1999, 2500), which takes reference row 0 alone.
    const Case cases[] = {
        {"scale 0", "00:00:02,000..00:00:04,000, +00:00:00,500, x0.00000" + tail, {1, 2}, {}},
        {"T2 before T1", "00:00:04,000..00:00:02,000, +00:00:00,500, x1.50000" + tail, {}, {}},
        {"T2 equal to T1", "00:00:02,000..00:00:02,000, +00:00:00,500, x1.50000" + tail, {}, {}},
        {"another source", "00:00:02,000..00:00:04,000, +00:00:00,500, x1.50000" + kFrom + "other.srt", {}, {1, 2}},
        {"source in other case", "00:00:02,000..00:00:04,000, +00:00:00,500, x1.50000" + kFrom + "SRC.srt", {}, {1, 2}},
        {"negative shift", "00:00:02,000..00:00:04,000, -00:00:00,001, x0.25050" + tail, {1, 2}, {0}}, // [1999, 2500)
        {"whole", "00:00:00,000..00:01:00,000, +00:00:00,000, x1.00000" + tail, {0, 1, 2, 3}, {0, 1, 2, 3}},
    };
    std::vector<std::string> lines;
    for (const Case& c : cases)
        lines.push_back(c.line);
    // Replaces the segment rows in the window; each selection below stores its index under the
    // output file's SelectedSeg key.
    form->ListBox2->SetItems(lines);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        form->ListBox2->SetItemIndex(static_cast<int>(i));
        EXPECT_EQ(Highlighted(form->CheckListBox2), cases[i].source);
        EXPECT_EQ(Highlighted(form->RefSubCheckBox), cases[i].reference);
        EXPECT_EQ(Project->ReadInt(keys::SelectedSegPath("out.srt")), static_cast<int>(i));
    }
    // Clearing the selection leaves the edits, the highlights and the stored index.
    form->ListBox2->SetItemIndex(-1);
    EXPECT_EQ(Highlighted(form->CheckListBox2), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(form->T2Edit->Text(), "00:01:00,000");
    EXPECT_EQ(Project->ReadInt(keys::SelectedSegPath("out.srt")), 6);
}

TEST_F(PhraseLists, ABadSegmentLineRaisesBeforeAnyHighlightChanges)
{
    OpenScenario(path);
    // The second line's T1 has a non-digit, so converting it fails.
    form->ListBox2->SetItems({kSegment, "00:00:0x,000..00:00:04,000, +00:00:00,500, x1.50000" + kFrom + "src.srt"});
    form->ListBox2->SetItemIndex(0);
    // The edit already shows the bad text when the conversion throws, but the highlights and the
    // stored index still belong to row 0.
    EXPECT_THROW(form->ListBox2->SetItemIndex(1), EConvertError);
    EXPECT_EQ(Highlighted(form->CheckListBox2), (std::vector<int>{1, 2}));
    EXPECT_EQ(form->T1Edit->Text(), "00:00:0x,000");
    EXPECT_EQ(Project->ReadInt(keys::SelectedSegPath("out.srt")), 0);
}

TEST_F(PhraseLists, ChoosingASourceLoadsItAndDropsTheMarks)
{
    OpenScenario(path);
    // Choosing the shown source again reloads it, so the mark set here is dropped and the
    // segment's highlight is applied afresh.
    form->CheckListBox2->SetChecked(0, true);
    Choose("src.srt");
    EXPECT_FALSE(form->CheckListBox2->Checked(0));
    EXPECT_EQ(Highlighted(form->CheckListBox2), (std::vector<int>{1, 2}));

    // An empty file loads as a script with no phrases: SrcScript is set and the key is updated.
    Choose("empty.srt");
    EXPECT_EQ(form->CheckListBox2->Count(), 0);
    ASSERT_NE(SrcScript, nullptr);
    EXPECT_EQ(Project->ReadStr(keys::ActiveSourcePath("out.srt")), "empty.srt");
    // No file, or a folder: nothing loaded, nothing shown, the key unchanged.
    for (const char* none : {"", "gone.srt", "."}) {
        Choose(none);
        EXPECT_EQ(form->CheckListBox2->Count(), 0);
        EXPECT_EQ(SrcScript, nullptr);
        EXPECT_EQ(Project->ReadStr(keys::ActiveSourcePath("out.srt")), "empty.srt");
    }
}

TEST_F(PhraseLists, TypingInTheChooserLoadsOnceTheTextNamesAScript)
{
    OpenScenario(path);
    ShowWindow();
    form->ComboBox1->lineEdit()->clear();
    // "other.sr" names no file, so nothing loads; the last keystroke completes the name and the
    // load runs at once.
    QTest::keyClicks(form->ComboBox1->lineEdit(), "other.sr");
    EXPECT_EQ(form->CheckListBox2->Count(), 0);
    QTest::keyClicks(form->ComboBox1->lineEdit(), "t");
    EXPECT_EQ(form->CheckListBox2->Items(), std::vector<std::string>{"00:00:03,000  phrase 1"});
}

TEST_F(PhraseLists, ASourceThatCannotBeReadIsReportedAndLeavesTheListEmpty)
{
    OpenScenario(path);
    // Message boxes shown from here are closed and recorded in seen, so the test can check their
    // count, caption and lines.
    Message seen;
    CloseMessagesInto(seen);
    Choose("bad.srt");
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.caption, "Скрипт не загружен!");
    EXPECT_EQ(seen.caption.substr(0, 2), "\xD0\xA1"); // the Cyrillic С
    // The full path, a blank line, then the parse error with its line number.
    EXPECT_EQ(seen.lines, (std::vector<std::string>{world / "bad.srt", "",
                                                    "Строка 1: Ожидался номер фразы, найдено \"x\""}));
    EXPECT_EQ(form->CheckListBox2->Count(), 0);
    EXPECT_EQ(SrcScript, nullptr);
    // A failed load leaves the key naming the previously loaded source.
    EXPECT_EQ(Project->ReadStr(keys::ActiveSourcePath("out.srt")), "src.srt");
}

TEST_F(PhraseLists, AFailedReferenceLoadEmptiesTheListAndKeepsTheStoredName)
{
    OpenScenario(path);
    // Writing the scenario first puts RefSub on disk, so the last check shows the failed load did
    // not change it there either.
    form->FlushSegs();
    Message seen;
    CloseMessagesInto(seen);
    form->LoadRefSub(world / "bad.srt");
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.caption, "Cкрипт не загружен!");
    EXPECT_EQ(seen.caption[0], 'C'); // the Latin C
    EXPECT_EQ(form->RefSubCheckBox->Count(), 0);
    EXPECT_EQ(RefScript, nullptr);
    EXPECT_EQ(Project->ReadStr(keys::RefSubPath("out.srt")), refPath);
    // Selecting the segment again highlights nothing in the empty reference list.
    form->ListBox2->SetItemIndex(0);
    EXPECT_EQ(Highlighted(form->CheckListBox2), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Highlighted(form->RefSubCheckBox).empty());
    EXPECT_EQ(OnDisk(path).ReadStr(keys::RefSubPath("out.srt")), refPath);
}

TEST_F(PhraseLists, TheReferenceDialogStartsWhereTheLastPickedFileLay)
{
    OpenScenario(path);
    // The picked file lies in a subfolder, so the remembered folder visibly moves from /start/ to
    // it.
    std::filesystem::create_directory(world / "ref");
    const std::string picked = Put("ref/other.srt", Srt({"00:00:02,600"}));
    Cfg->WriteStr(keys::LastSrtDir, "/start/");
    FileDialogHook::SetNextAnswer(picked);
    form->LoadReferenceEngSub->click();
    EXPECT_EQ(FileDialogHook::LastShown().initialDir, "/start/");
    EXPECT_EQ(form->RefSubCheckBox->Items(), std::vector<std::string>{"00:00:02,600  phrase 1"});
    EXPECT_EQ(Highlighted(form->RefSubCheckBox), std::vector<int>{0});
    // The folder of the pick, with a trailing slash, is kept in the configuration in memory only;
    // the file on disk has no value yet.
    EXPECT_EQ(Cfg->ReadStr(keys::LastSrtDir), world / "ref/");
    EXPECT_EQ(ConfigOnDisk().ReadStr(keys::LastSrtDir), "");
    // A cancelled dialog opens in the new folder and leaves the loaded reference as it was.
    FileDialogHook::SetNextAnswer(std::nullopt);
    form->LoadReferenceEngSub->click();
    EXPECT_EQ(FileDialogHook::LastShown().initialDir, world / "ref/");
    EXPECT_EQ(form->RefSubCheckBox->Count(), 1);
}

TEST_F(PhraseLists, TheChooserFollowsTheTickedFiles)
{
    OpenScenario(path);
    // Listed newest first: all written within the same second here, so by descending name.
    ASSERT_EQ(form->CheckListBox1->Items(),
              (std::vector<std::string>{"src.srt", "ref.srt", "other.srt", "empty.srt", "bad.srt"}));
    EXPECT_EQ(form->ComboBox1->Items(), std::vector<std::string>{"src.srt"});
    // Ticks other.srt and bad.srt and unticks src.srt, then calls the click handler directly; the
    // chooser lists the ticked files in the list's order.
    form->CheckListBox1->SetChecked(2, true);
    form->CheckListBox1->SetChecked(4, true);
    form->CheckListBox1->SetChecked(0, false);
    form->CheckListBox1Click(nullptr);
    EXPECT_EQ(form->ComboBox1->Items(), (std::vector<std::string>{"other.srt", "bad.srt"}));
    // The shown source keeps its text and rows.
    EXPECT_EQ(form->ComboBox1->Text(), "src.srt");
    EXPECT_EQ(form->CheckListBox2->Count(), 4);
    // The ticked names are stored joined by "/", and they are already on disk after the click.
    EXPECT_EQ(OnDisk(path).ReadStr(keys::SelectedSourcesList), "other.srt/bad.srt");
}

TEST_F(PhraseLists, TakingTheWindowDownRunsNoHandlerOfIt)
{
    // The focus leaving the chooser while its text names another entry makes Qt report a pick
    // of that entry; the window is half gone by then.
    const std::string two = Put("two.tlx", "[Root]\nCurrentDestFile=out.srt\nTabIndex=1\n"
                                           "SelectedSourcesList=src.srt/other.srt\n[Rip]\n"
                                           "Script List=out.srt\n[out.srt]\nActiveSource=src.srt\n");
    OpenScenario(two);
    ShowWindow();
    ASSERT_EQ(form->Notebook1->PageIndex(), 1);
    ASSERT_EQ(form->ComboBox1->Items(), (std::vector<std::string>{"src.srt", "other.srt"}));
    form->activateWindow();
    form->ComboBox1->setFocus();
    ASSERT_TRUE(form->ComboBox1->lineEdit()->hasFocus());
    form->ComboBox1->lineEdit()->selectAll();
    // Typing replaces the selected text; once the name is complete, other.srt loads and becomes
    // the stored source.
    QTest::keyClicks(form->ComboBox1->lineEdit(), "other.srt");
    ASSERT_EQ(form->CheckListBox2->Items(), std::vector<std::string>{"00:00:03,000  phrase 1"});
    // Were the chooser's handler to run once more, it would drop the shown script and find no file.
    std::filesystem::remove(world / "other.srt");
    const int errors = ErrorBox::Count();

    // Destroying the form and clearing the globals takes the window down; the checks after it show
    // the script and key left by the typing, and no new error box.
    form.reset();
    Form1 = nullptr;
    ActiveForm = nullptr;
    EXPECT_NE(SrcScript, nullptr);
    EXPECT_EQ(Project->ReadStr(keys::ActiveSourcePath("out.srt")), "other.srt");
    EXPECT_EQ(ErrorBox::Count(), errors);
}

} // namespace
} // namespace tl
