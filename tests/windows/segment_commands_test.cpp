// The segment commands on the real developer window, with real scripts loaded: the segment
// list and the scenario file after each command, and what each refusal leaves alone.
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "QtEnvironment.h"
#include "ScenarioWorld.h"
#include "retiming/SegmentLine.h"
#include "storage/Keys.h"
#include "windows/DeveloperWindow.h"
#include "windows/MainUnit.h"
#include "windows/MessageWindow.h"
#include "windows/ProgressWindow.h"
#include "windows/controls/Guard.h"

namespace tl {
namespace {

using test::ReadFile;

// A segment line from its first 51 bytes and its source name.
std::string Seg(const std::string& values, const std::string& source)
{
    // The line is the values text, then test::kFrom, then the source name. The values are 51
    // bytes: 12 + 2 + 12 for the span, 2 + 13 for the signed shift, and 2 + 8 for the "x"-prefixed
    // scale. The test with an empty source finds 58 bytes, so kFrom adds 7.
    return values + test::kFrom + source;
}

// Both segments start out in the fixture's scenario in this order. kSegA covers 30 s to 40 s and
// moves it by +1 s. kSegB covers 50 s to 60 s and moves it by -2 s.
const std::string kSegA = Seg("00:00:30,000..00:00:40,000, +00:00:01,000, x1.00000", "src.srt");
const std::string kSegB = Seg("00:00:50,000..00:01:00,000, -00:00:02,000, x1.00000", "src.srt");

using test::kReference;
using test::kSource;

// Holds the caption and memo text of the message window as ClickAnswering captured them.
struct Shown {
    std::string caption, text;
};

// Every test here starts from s.tlx already opened. It holds kSegA and kSegB for out.srt, with
// src.srt as the active source, ref.srt as the reference and the first segment selected.
class SegmentCommands : public test::ScenarioWorld {
protected:
    void SetUp() override
    {
        // The base set-up runs first, because Put and form below rely on the world it prepares.
        ScenarioWorld::SetUp();
        Put("src.srt", kSource);
        // other.srt has the same phrases as src.srt, so naming it in the chooser changes the
        // source name but not the rows shown.
        Put("other.srt", kSource);
        Put("ref.srt", kReference);
        // Put returns the path it wrote, which ProjectOpen then loads.
        form->ProjectOpen(Put("s.tlx", ScenarioText({kSegA, kSegB}, 0)));
        ShowWindow();
        // A fatal assert in SetUp skips the test body. The checks that follow then never run
        // against a window that failed to load the source (4 rows) or the reference (3 rows).
        ASSERT_EQ(form->Notebook1->PageIndex(), 1);
        ASSERT_EQ(form->CheckListBox2->Count(), 4);
        ASSERT_EQ(form->RefSubCheckBox->Count(), 3);
    }

    // The scenario file as the store writes it; an empty segment list removes its key.
    std::string ScenarioText(const std::vector<std::string>& segments, int selected,
                             bool clearSelections = false) const
    {
        // Joins the segments with "/", so {kSegA, kSegB} gives "kSegA/kSegB". An empty vector
        // yields an empty string, and the out.srt key is then left out below.
        std::string list;
        for (const std::string& s : segments)
            list += (list.empty() ? "" : "/") + s;
        // This must match byte for byte what the store writes, because the tests compare whole
        // files. SelectedSeg carries the row index the command is expected to have stored.
        return std::string("[Root]\nTabIndex=1\nClearSelections=") + (clearSelections ? "1" : "0") +
               "\nSelectedSourcesList=src.srt\nCurrentDestFile=out.srt\n\n"
               "[Rip]\nScript List=out.srt\n" + (list.empty() ? "" : "out.srt=" + list + "\n") + "\n"
               "[out.srt]\nActiveSource=src.srt\nRefSub=" + (world / "ref.srt") +
               "\nSelectedSeg=" + std::to_string(selected) + "\n";
    }
    // Re-reads the file on each call, so a comparison sees whatever the last command wrote.
    std::string Scenario() const { return ReadFile(world / "s.tlx"); }

    // A real mouse click through QTest, so the button's own click handling runs.
    void Click(TButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Clicks, answering the one message the click shows; returns what it showed.
    Shown ClickAnswering(TButton* button)
    {
        // If no message appears, the "(no message)" caption is returned and any caption check
        // fails visibly.
        Shown shown{"(no message)", ""};
        // The hook is registered before the click because the message shows during it. The
        // callback copies the caption and text, then presses BitBtn1 to close the message so the
        // click can return.
        test::WhenMessageShows([&shown] {
            shown = {Form2->Caption(), Form2->Memo1->Text()};
            QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);
        });
        Click(button);
        // Lets queued events finish before the caller inspects the window or the file.
        test::Pump();
        return shown;
    }
    // Sets the edit texts directly, with no key events, in the order T1, T2, shift, scale.
    void TypeValues(const char* t1, const char* t2, const char* shift, const char* scale)
    {
        form->T1Edit->SetText(t1);
        form->T2Edit->SetText(t2);
        form->ShEdit->SetText(shift);
        form->ScEdit->SetText(scale);
    }
    // Only adds check marks and never removes any. Tests that reuse a list reset it first with
    // Button1 or Button2.
    void Mark(TCheckListBox* list, std::vector<int> rows)
    {
        for (int i : rows)
            list->SetChecked(i, true);
    }
    void Highlight(TCheckListBox* list, std::vector<int> rows)
    {
        // Clears any earlier highlight, so exactly the given rows end up selected.
        list->SetHighlight({});
        for (int i : rows)
            list->SetSelected(i, true);
    }
    // Returns the checked row indices in ascending order, for comparison with a case's marks.
    std::vector<int> Marked(TCheckListBox* list) const
    {
        std::vector<int> rows;
        for (int i = 0; i < list->Count(); ++i)
            if (list->Checked(i))
                rows.push_back(i);
        return rows;
    }
    std::vector<std::string> Edits() const
    {
        // Same order as TypeValues, which lets tests compare against sliced segment lines.
        return {form->T1Edit->Text(), form->T2Edit->Text(), form->ShEdit->Text(), form->ScEdit->Text()};
    }
    void CheckClearing()
    {
        // The clearing option that the tests below rely on. The assert confirms the box really
        // took the state.
        form->CheckBox3->SetChecked(true);
        ASSERT_TRUE(form->CheckBox3->Checked());
    }
};

TEST_F(SegmentCommands, TheOpenedScenarioIsRewrittenUnchanged)
{
    // Opening and storing reproduces the fixture's text exactly, so later whole-file comparisons
    // start from a known file.
    EXPECT_EQ(Scenario(), ScenarioText({kSegA, kSegB}, 0));
    EXPECT_EQ(form->ListBox2->Items(), (std::vector<std::string>{kSegA, kSegB}));
}


// ---- From typed values ----

TEST_F(SegmentCommands, NewByValuesAppendsTheTypedSegmentSelectedAndStoredAtOnce)
{
    // T1 keeps its surrounding blanks and is still accepted. The shift has no sign and gets one
    // when normalised.
    TypeValues(" 00:00:05,000 ", "00:00:06,000", "00:00:01,000", "1.5");
    Click(form->Button7);
    // Appended after later spans: the list is never sorted.
    const std::string added = Seg("00:00:05,000..00:00:06,000, +00:00:01,000, x1.50000", "src.srt");
    EXPECT_EQ(form->ListBox2->Items(), (std::vector<std::string>{kSegA, kSegB, added}));
    EXPECT_EQ(form->ListBox2->ItemIndex(), 2);
    // The typed texts stay, but for the shift's normal form.
    EXPECT_EQ(Edits(), (std::vector<std::string>{" 00:00:05,000 ", "00:00:06,000", "+00:00:01,000", "1.5"}));
    EXPECT_EQ(Scenario(), ScenarioText({kSegA, kSegB, added}, 2));
    // The highlight follows the new segment: source [5000, 6000), reference [6000, 7500).
    EXPECT_EQ(Highlighted(form->CheckListBox2), std::vector<int>{1});
    EXPECT_EQ(Highlighted(form->RefSubCheckBox), std::vector<int>{});
}

TEST_F(SegmentCommands, NewByValuesWithAnEmptyChooserMakesA58ByteLine)
{
    // Clearing the chooser gives the new line an empty source name.
    form->ComboBox1->SetText("");
    TypeValues("00:00:00,000", "00:00:01,000", "+00:00:00,000", "1");
    Click(form->Button7);
    const std::string added = Seg("00:00:00,000..00:00:01,000, +00:00:00,000, x1.00000", "");
    ASSERT_EQ(form->ListBox2->Count(), 3);
    EXPECT_EQ(form->ListBox2->Item(2), added);
    // 51 value bytes plus the 7 bytes of kFrom, with nothing after them.
    EXPECT_EQ(added.size(), 58u);
    // The line's final blank ends the stored list, which is therefore written in quotes and
    // comes back whole.
    const std::string list = kSegA + "/" + kSegB + "/" + added;
    // Checks that the whole joined list appears as one quoted value under the out.srt key.
    EXPECT_NE(Scenario().find("\nout.srt=\"" + list + "\"\n"), std::string::npos) << Scenario();
    std::vector<std::string> stored;
    // ReadList splits the stored value back at "/". The third line returns with its final blank
    // intact.
    OnDisk(world / "s.tlx").ReadList(keys::SegmentsPath("out.srt"), stored);
    EXPECT_EQ(stored, (std::vector<std::string>{kSegA, kSegB, added}));
}

TEST_F(SegmentCommands, NewByValuesWithANegativeZeroScaleKeepsTheSourceAtByte59)
{
    // "-0" is accepted as a scale of zero.
    TypeValues("00:00:01,000", "00:00:02,000", "+00:00:00,000", "-0");
    Click(form->Button7);
    // The scale is formatted as x0.00000 with no sign, so the values stay 51 bytes and the source
    // name still starts at index 58.
    const std::string added = Seg("00:00:01,000..00:00:02,000, +00:00:00,000, x0.00000", "src.srt");
    EXPECT_EQ(form->ListBox2->Items(), (std::vector<std::string>{kSegA, kSegB, added}));
    EXPECT_EQ(Scenario(), ScenarioText({kSegA, kSegB, added}, 2));
    // The scale edit keeps the text as typed, not its formatted value.
    EXPECT_EQ(form->ScEdit->Text(), "-0");
}

TEST_F(SegmentCommands, ChangeByValuesRewritesTheSelectedRowAndKeepsItsSourceName)
{
    // Selects kSegB, the row the change rewrites.
    form->ListBox2->SetItemIndex(1);
    // The chooser names other.srt, but the changed line must keep src.srt from the row it
    // replaces.
    form->ComboBox1->SetText("other.srt");
    TypeValues("00:00:01,000", "00:00:03,000", "-00:00:01,000", "2");
    Click(form->Button5);
    const std::string changed = Seg("00:00:01,000..00:00:03,000, -00:00:01,000, x2.00000", "src.srt");
    EXPECT_EQ(form->ListBox2->Items(), (std::vector<std::string>{kSegA, changed}));
    EXPECT_EQ(form->ListBox2->ItemIndex(), 1);
    // Unlike the line's x2.00000, the edit keeps the typed "2".
    EXPECT_EQ(form->ScEdit->Text(), "2");
    EXPECT_EQ(Scenario(), ScenarioText({kSegA, changed}, 1));
    // Repainted for the changed line: another source is chosen, so no source row; the
    // reference span [0, 4000) holds the first reference phrase.
    EXPECT_EQ(Highlighted(form->CheckListBox2), std::vector<int>{});
    EXPECT_EQ(Highlighted(form->RefSubCheckBox), std::vector<int>{0});
}

TEST_F(SegmentCommands, ChangeByValuesWithoutASelectionChecksTheValuesFirst)
{
    // Leaves no row selected, so the change has nothing to rewrite.
    form->ListBox2->SetItemIndex(-1);
    const std::string before = Scenario();

    // The one-digit hour in T1 fails the time check. The shift edit stays as typed, which shows
    // the times are checked before the shift is normalised.
    TypeValues("0:00:05,000", "00:00:06,000", "00:00:05,000", "1");
    Shown shown = ClickAnswering(form->Button5);
    EXPECT_EQ(shown.caption, "Ошибка!");
    EXPECT_EQ(shown.text, "0:00:05,000 - неверный формат времени!\n");
    EXPECT_EQ(form->ShEdit->Text(), "00:00:05,000");

    // With valid times the shift is normalised to "+00:00:05,000" first, and only then is the
    // missing selection refused.
    TypeValues("00:00:05,000", "00:00:06,000", "00:00:05,000", "1");
    shown = ClickAnswering(form->Button5);
    EXPECT_EQ(shown.caption, "Ась?..");
    EXPECT_EQ(shown.text, "Куда их применять, сегмент-то не выбран...\n");
    EXPECT_EQ(form->ShEdit->Text(), "+00:00:05,000");

    // Neither refusal touched the list or the file.
    EXPECT_EQ(form->ListBox2->Items(), (std::vector<std::string>{kSegA, kSegB}));
    EXPECT_EQ(Scenario(), before);
}

TEST_F(SegmentCommands, EveryValueFaultIsShownAndChangesNeitherTheListNorTheFile)
{
    // shiftAfter is the shift edit's text after the refusal. A "+" there shows the shift was
    // normalised before the fault was found.
    struct Case {
        const char *t1, *t2, *shift, *scale;
        std::string text;
        const char* shiftAfter;
    };
    // Time faults in T1 or T2 leave an unsigned shift unnormalised. A bad shift is quoted with a
    // "+" in front while its edit keeps the typed text. 5000 - 5001 = -1 ms gives the
    // negative-start refusal. The scale cases cover a comma, a leading "x" and 9.99991, which is
    // above 9.9999, each after the shift gained its sign.
    const Case cases[] = {
        {"00:00:05.000", "00:00:06,000", "+00:00:00,000", "1", "00:00:05.000 - неверный формат времени!",
         "+00:00:00,000"},
        {"00:00:05,000", " 0:00:06,000", "+00:00:00,000", "1", " 0:00:06,000 - неверный формат времени!",
         "+00:00:00,000"},
        {"00:00:05,000", "00:00:06,000", "00:00:05,00x", "1", "+00:00:05,00x - неверный формат времени!",
         "00:00:05,00x"},
        {"-1:00:00,000", "00:00:06,000", "+00:00:00,000", "1", "-1:00:00,000 - неверный формат времени!",
         "+00:00:00,000"},
        {"00:00:05,000", "00:00:06,000", "-1:00:00,000", "1", "+-1:00:00,000 - неверный формат времени!",
         "-1:00:00,000"},
        {"00:00:05,000", "00:00:06,000", "-00:00:05,001", "1", "Отрицательное начальное время не допускается.",
         "-00:00:05,001"},
        {"00:00:05,000", "00:00:06,000", "00:00:01,000", "1,5",
         "1,5 - неверный формат числа с плавающей запятой!", "+00:00:01,000"},
        {"00:00:05,000", "00:00:06,000", "00:00:01,000", "x1.00000",
         "x1.00000 - неверный формат числа с плавающей запятой!", "+00:00:01,000"},
        {"00:00:05,000", "00:00:06,000", "+00:00:01,000", "9.99991",
         "Масштаб не должен быть больше 9.9999 или отрицательным!", "+00:00:01,000"},
    };
    // Captured once: every case must leave this same file.
    const std::string before = Scenario();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TypeValues(c.t1, c.t2, c.shift, c.scale);
        const Shown shown = ClickAnswering(form->Button7);
        EXPECT_EQ(shown.caption, "Ошибка!");
        EXPECT_EQ(shown.text, c.text + "\n");
        EXPECT_EQ(form->ShEdit->Text(), c.shiftAfter);
        EXPECT_EQ(form->ListBox2->Items(), (std::vector<std::string>{kSegA, kSegB}));
        // The selection from set-up stays on row 0 after each refusal.
        EXPECT_EQ(form->ListBox2->ItemIndex(), 0);
        EXPECT_EQ(Scenario(), before);
    }
}

// ---- Source names the stored list cannot hold ----

// The segment list is stored joined by "/", one text line: a source name with a "/" or a line
// break would leave the file holding other segments than the window shows. Both names here
// even load, as files of a subfolder and of the scenario's folder.
TEST_F(SegmentCommands, EverySegmentCommandRefusesASourceNameTheFileCannotHold)
{
    // A subfolder file and a name containing a line break both exist on disk, so each name loads
    // rows in the chooser.
    std::filesystem::create_directory(world / "tv");
    Put("tv/x.srt", kSource);
    Put("ep\n01.srt", kSource);
    // Keys go through the combo box's line edit, as a user's typing would.
    QLineEdit* chooser = form->ComboBox1->lineEdit();
    const struct {
        const char* name;
        std::function<void()> enter;
    } names[] = {
        {"tv/x.srt", [chooser] { chooser->clear(); QTest::keyClicks(chooser, "tv/x.srt"); }},
        // The store refuses the name as the chosen source, with its own message; it stays in the
        // chooser, loaded, for the commands to refuse too.
        {"ep\n01.srt",
         [chooser] {
             // The whole name, line break included, is entered in one paste from the clipboard.
             QApplication::clipboard()->setText("ep\n01.srt");
             chooser->clear();
             // Counting before and after proves the paste raised exactly one error box.
             const int boxes = ErrorBox::Count();
             // The preset answer closes the error box without a hook.
             ErrorBox::SetNextAnswer(ErrorBox::Answer::Ok);
             QTest::keySequence(chooser, QKeySequence::Paste);
             EXPECT_EQ(ErrorBox::Count(), boxes + 1);
             EXPECT_NE(ErrorBox::LastMessage().find("\"ep\n01.srt\"."), std::string::npos);
         }},
    };
    // Each entry must give the same single refusal, whatever the command would otherwise do.
    const struct {
        const char* what;
        std::function<void()> run;
    } commands[] = {
        {"from marks", [&] { Mark(form->CheckListBox2, {0}); Click(form->Button3); }},
        // Refused before the clamp message, which would promise a segment.
        {"from marks, clamped",
         [&] { Mark(form->CheckListBox2, {1}); Mark(form->RefSubCheckBox, {2}); Click(form->Button3); }},
        {"the disabled marks command", [&] { Mark(form->CheckListBox2, {0}); form->Button4Click(nullptr); }},
        {"from values",
         [&] { TypeValues("00:00:05,000", "00:00:06,000", "+00:00:01,000", "1"); Click(form->Button7); }},
        {"from highlights",
         [&] { Highlight(form->CheckListBox2, {0}); Highlight(form->RefSubCheckBox, {1}); Click(form->Button8); }},
    };
    // Captured once: no command with either name may change the file.
    const std::string before = Scenario();
    for (const auto& name : names) {
        SCOPED_TRACE(name.name);
        name.enter();
        // The chooser holds the name whole, so the refusal below is for this exact text.
        ASSERT_EQ(form->ComboBox1->Text(), name.name);
        // Still the four source rows: the named file loaded, so marks and highlights have rows to
        // act on.
        ASSERT_EQ(form->CheckListBox2->Count(), 4);
        for (const auto& command : commands) {
            SCOPED_TRACE(command.what);
            // MessagesOf runs the command and counts the messages it shows, keeping the caption
            // and lines.
            const Message seen = MessagesOf(command.run);
            EXPECT_EQ(seen.count, 1);
            EXPECT_EQ(seen.caption, "Ась?..");
            EXPECT_EQ(seen.lines, std::vector<std::string>{"Исходник - это файл из папки сценария: укажи "
                                                           "его имя без папки и без переводов строки."});
            EXPECT_EQ(form->ListBox2->Items(), (std::vector<std::string>{kSegA, kSegB}));
            EXPECT_EQ(Scenario(), before);
            // Resets marks and highlights of both lists, because Mark and Highlight only add to
            // what a previous command left.
            Click(form->Button1);
            Click(form->Button2);
        }
    }
    // A change keeps the source of the line it rewrites, so the chooser's text does not matter.
    Highlight(form->CheckListBox2, {0});
    Highlight(form->RefSubCheckBox, {1});
    Click(form->Button9);
    const std::vector<std::string> shown = form->ListBox2->Items();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(SegmentSource(shown[0]), "src.srt");
    std::vector<std::string> onDisk;
    // The file holds exactly the shown lines, and reopening it shows them again.
    OnDisk(world / "s.tlx").ReadList(keys::SegmentsPath("out.srt"), onDisk);
    EXPECT_EQ(onDisk, shown);
    OpenScenario(world / "s.tlx");
    EXPECT_EQ(form->ListBox2->Items(), shown);
}

// ---- Deletion ----

TEST_F(SegmentCommands, DeleteRemovesTheSelectedRowAndStoresTheList)
{
    // Removes kSegA. The stored list and SelectedSeg then refer to kSegB at row 0.
    form->ListBox2->SetItemIndex(0);
    Click(form->Button6);
    EXPECT_EQ(form->ListBox2->Items(), std::vector<std::string>{kSegB});
    EXPECT_EQ(Scenario(), ScenarioText({kSegB}, 0));

    // With no row selected, the delete is refused and list and file stay as the first delete left
    // them.
    form->ListBox2->SetItemIndex(-1);
    const Shown shown = ClickAnswering(form->Button6);
    EXPECT_EQ(shown.caption, "Ась?..");
    EXPECT_EQ(shown.text, "Выбери сначала сегмент, кудасай.\n");
    EXPECT_EQ(form->ListBox2->Items(), std::vector<std::string>{kSegB});
    EXPECT_EQ(Scenario(), ScenarioText({kSegB}, 0));
}

// Whichever row the list shows selected after a delete is the segment the edits, the highlight
// and the stored SelectedSeg show, so a change by values rewrites that segment with its own.
TEST_F(SegmentCommands, AfterDeleteTheRowShownSelectedIsTheSegmentTheWindowShows)
{
    // Each covers its own rows: the source rows and the reference rows it highlights.
    const struct {
        std::string line;
        std::vector<int> source, reference;
    } segs[] = {
        {Seg("00:00:00,000..00:00:02,000, +00:00:01,000, x1.00000", "src.srt"), {0}, {0}},
        {Seg("00:00:04,000..00:00:06,000, +00:00:00,000, x1.00000", "src.srt"), {1}, {1}},
        {Seg("00:00:06,000..00:00:30,000, +00:00:06,000, x1.00000", "src.srt"), {2, 3}, {2}},
    };
    Project.reset(); // dropped unwritten: the file put next is the one opened
    // Opens with the middle segment selected, so the first delete removes it.
    form->ProjectOpen(Put("s.tlx", ScenarioText({segs[0].line, segs[1].line, segs[2].line}, 1)));
    // The middle segment [4000, 6000) highlights only source row 1.
    ASSERT_EQ(Highlighted(form->CheckListBox2), segs[1].source);

    // Does not fix which row ends up selected. It checks that the list, edits, highlights and
    // stored SelectedSeg all agree on the one selected row.
    const auto expectShownSelected = [&](std::vector<std::string> left) {
        EXPECT_EQ(form->ListBox2->Items(), left);
        const int row = form->ListBox2->ItemIndex();
        // An ASSERT inside the lambda returns only from the lambda, skipping the checks that
        // depend on a selected row.
        ASSERT_GE(row, 0);
        ASSERT_EQ(form->ListBox2->selectedItems().size(), 1);
        EXPECT_TRUE(form->ListBox2->Selected(row));
        const std::string line = form->ListBox2->Item(row);
        // Offsets into the 51 bytes: 0 and 14 for the times, 28 for the 13-byte signed shift, and
        // 44 for the scale without its "x". kSegA gives "00:00:30,000", "00:00:40,000",
        // "+00:00:01,000", "1.00000".
        EXPECT_EQ(Edits(), (std::vector<std::string>{line.substr(0, 12), line.substr(14, 12), line.substr(28, 13),
                                                     line.substr(44, 7)}));
        for (const auto& seg : segs)
            if (seg.line == line) {
                EXPECT_EQ(Highlighted(form->CheckListBox2), seg.source);
                EXPECT_EQ(Highlighted(form->RefSubCheckBox), seg.reference);
            }
        // The delete stores the whole scenario, the selected row's index with it.
        EXPECT_EQ(Scenario(), ScenarioText(left, row));
        // A change by values now rewrites the shown segment with its own values.
        Click(form->Button5);
        EXPECT_EQ(form->ListBox2->Items(), left);
    };

    // Deletes the selected middle row, leaving the first and third.
    Click(form->Button6); // the middle row
    expectShownSelected({segs[0].line, segs[2].line});
    // Selects the third segment, now at index 1, for the next delete.
    form->ListBox2->SetItemIndex(1);
    Click(form->Button6); // the last row
    expectShownSelected({segs[0].line});

    // Deleting the last remaining row leaves nothing selected. The file then has no out.srt key
    // and SelectedSeg=0.
    Click(form->Button6); // the only row
    EXPECT_EQ(form->ListBox2->ItemIndex(), -1);
    EXPECT_TRUE(form->ListBox2->selectedItems().isEmpty());
    EXPECT_EQ(Scenario(), ScenarioText({}, 0));
}

TEST_F(SegmentCommands, DeletingTheLastRowStoresAnEmptyListAndABuildStopsAtIt)
{
    // Row 0 is deleted twice, which empties the two-segment list.
    for (int i = 0; i < 2; ++i) {
        form->ListBox2->SetItemIndex(0);
        Click(form->Button6);
    }
    EXPECT_EQ(form->ListBox2->Count(), 0);
    EXPECT_EQ(Scenario(), ScenarioText({}, 0));

    // The build uses Form3 as its progress window. It points at a local one here and is reset to
    // nullptr before that local goes out of scope.
    TForm3 progress;
    Form3 = &progress;
    Shown shown;
    // Same capture as ClickAnswering, but around a menu action instead of a button.
    test::WhenMessageShows([&shown] {
        shown = {Form2->Caption(), Form2->Memo1->Text()};
        QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);
    });
    form->MenuItemExecute->trigger();
    // Runs the queued build work so the abort message has appeared before the checks.
    test::Pump();
    Form3 = nullptr;
    EXPECT_EQ(shown.caption, "СБОРКА ПРЕРВАНА!");
    EXPECT_EQ(shown.text, "Не задано ни одного сегмента для файла \"out.srt\"!\n");
}

// ---- From check marks ----

TEST_F(SegmentCommands, NewByMarksAppendsTheWorkedOutSegment)
{
    // values is the expected 51-byte text for the rows marked in each list.
    struct Case {
        std::vector<int> source, reference;
        const char* values;
    };
    // Third case: source row 0 runs 1 s to 3 s (2000 ms) and reference row 1 runs 5 s for 4000 ms.
    // That gives shift 5000 - 1000 = 4000 and scale 4000 / 2000 = 2.
    const Case cases[] = {
        {{0}, {}, "00:00:01,000..00:00:03,000, +00:00:00,000, x1.00000"},
        {{1, 2}, {0}, "00:00:05,000..00:00:06,500, -00:00:03,000, x1.00000"},
        {{0}, {1}, "00:00:01,000..00:00:03,000, +00:00:04,000, x2.00000"},
        {{0, 3}, {0, 2}, "00:00:01,000..00:00:21,000, +00:00:01,000, x1.10000"},
    };
    std::vector<std::string> segments{kSegA, kSegB};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        // Marks from the previous case would stay, so both lists are reset before marking.
        Click(form->Button1);
        Click(form->Button2);
        Mark(form->CheckListBox2, c.source);
        Mark(form->RefSubCheckBox, c.reference);
        Click(form->Button3);
        segments.push_back(Seg(c.values, "src.srt"));
        EXPECT_EQ(form->ListBox2->Items(), segments);
        const int last = static_cast<int>(segments.size()) - 1;
        EXPECT_EQ(form->ListBox2->ItemIndex(), last);
        // Selected through the selection handling: the edits show the new line.
        EXPECT_EQ(form->T1Edit->Text(), std::string(c.values).substr(0, 12));
        EXPECT_EQ(form->ScEdit->Text(), std::string(c.values).substr(44, 7));
        // Each accepted command stores the whole list, with SelectedSeg at the appended row.
        EXPECT_EQ(Scenario(), ScenarioText(segments, last));
        // Without clearing, the marks stay.
        EXPECT_EQ(Marked(form->CheckListBox2), c.source);
        EXPECT_EQ(Marked(form->RefSubCheckBox), c.reference);
    }
}

TEST_F(SegmentCommands, NewByMarksClampsOneSourceMarkTo99999AfterItsMessage)
{
    struct Case {
        std::vector<int> reference;
        std::string text;
        const char* values;
    };
    const Case cases[] = {
        {{2},
         "Выходная фраза длиннее входной более чем в 9.9999 раз. Это невозможно по техническим причинам, и "
         "длительность фразы будет ограничена до 9.9999 от исходной.",
         "00:00:05,000..00:00:06,000, +00:00:07,000, x9.99990"},
        {{1, 2},
         "Вы пытались растянуть одну фразу более, чем в 9.9999 раз. Это невозможно по техническим причинам, и "
         "длительность фразы будет ограничена до 9.9999 от исходной.",
         "00:00:05,000..00:00:06,000, +00:00:00,000, x9.99990"},
    };
    std::vector<std::string> segments{kSegA, kSegB};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        // Only the reference list is reset. Row 1's source mark is set again and stays the single
        // source mark.
        Click(form->Button2);
        Mark(form->CheckListBox2, {1});
        Mark(form->RefSubCheckBox, c.reference);
        // The clamp message is answered, and the segment is still appended.
        const Shown shown = ClickAnswering(form->Button3);
        EXPECT_EQ(shown.caption, "Облом!");
        EXPECT_EQ(shown.text, c.text + "\n");
        segments.push_back(Seg(c.values, "src.srt"));
        EXPECT_EQ(form->ListBox2->Items(), segments);
        EXPECT_EQ(Scenario(), ScenarioText(segments, static_cast<int>(segments.size()) - 1));
    }
}

TEST_F(SegmentCommands, RefusedMarksChangeNothingAndKeepTheMarksEvenWhenClearing)
{
    // Clearing is on, yet every case below must leave its marks.
    CheckClearing();
    struct Case {
        std::vector<int> source, reference;
        const char* caption;
        std::string text;
    };
    // Unlike a single source mark, two source marks with too large a scale are refused, not
    // clamped. The other cases break the allowed counts: 1 or 2 source marks, 0 to 2 reference
    // marks.
    const Case cases[] = {
        {{1, 2}, {0, 2}, "Масштаб больше 9.9999х!",
         "Попытка растянуть фразы более чем в 9.9999 раз - вы, вероятно, ошиблись с разметкой!"},
        {{0, 1, 2}, {}, "Неправильно!",
         "В исходнике должны быть отмечены 1 или 2 точки (сейчас 3), в референсном сабе - от 0 до 2 (сейчас 0)"},
        {{0}, {0, 1, 2}, "Неправильно!",
         "В исходнике должны быть отмечены 1 или 2 точки (сейчас 1), в референсном сабе - от 0 до 2 (сейчас 3)"},
        {{}, {1}, "Неправильно!",
         "В исходнике должны быть отмечены 1 или 2 точки (сейчас 0), в референсном сабе - от 0 до 2 (сейчас 1)"},
    };
    const std::string before = Scenario();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Resets both lists, so each case's marks are exactly the ones set below.
        Click(form->Button1);
        Click(form->Button2);
        Mark(form->CheckListBox2, c.source);
        Mark(form->RefSubCheckBox, c.reference);
        const Shown shown = ClickAnswering(form->Button3);
        EXPECT_EQ(shown.caption, c.caption);
        EXPECT_EQ(shown.text, c.text + "\n");
        EXPECT_EQ(form->ListBox2->Items(), (std::vector<std::string>{kSegA, kSegB}));
        EXPECT_EQ(Scenario(), before);
        EXPECT_EQ(Marked(form->CheckListBox2), c.source);
        EXPECT_EQ(Marked(form->RefSubCheckBox), c.reference);
    }
}

// Clearing applies only once a segment has been taken, which the count of 3 confirms.
TEST_F(SegmentCommands, ClearingTakesEveryMarkAfterANewSegmentFromMarks)
{
    CheckClearing();
    Mark(form->CheckListBox2, {0});
    Mark(form->RefSubCheckBox, {1});
    Click(form->Button3);
    EXPECT_EQ(form->ListBox2->Count(), 3);
    EXPECT_EQ(Marked(form->CheckListBox2), std::vector<int>{});
    EXPECT_EQ(Marked(form->RefSubCheckBox), std::vector<int>{});
}

TEST_F(SegmentCommands, WithoutASourceScriptNothingIsMarkedOrHighlighted)
{
    // ComboBox1Change is called directly so the emptied chooser also empties the source list.
    form->ComboBox1->SetText("");
    form->ComboBox1Change(nullptr);
    ASSERT_EQ(form->CheckListBox2->Count(), 0);
    Mark(form->RefSubCheckBox, {0});
    Highlight(form->RefSubCheckBox, {0});
    const std::string before = Scenario();

    // The one reference mark is counted, but zero source marks are refused first.
    Shown shown = ClickAnswering(form->Button3);
    EXPECT_EQ(shown.caption, "Неправильно!");
    EXPECT_EQ(shown.text,
              "В исходнике должны быть отмечены 1 или 2 точки (сейчас 0), в референсном сабе - от 0 до 2 (сейчас 1)\n");
    shown = ClickAnswering(form->Button8);
    EXPECT_EQ(shown.caption, "Ошибка!");
    EXPECT_EQ(shown.text, "В окне скрипта-исходника ничего не выделено!\n");
    EXPECT_EQ(Scenario(), before);
}

// ---- From highlighted rows ----

TEST_F(SegmentCommands, NewByHighlightsFillsTheEditsAndAddsThroughNewByValues)
{
    // Source row 0 gives [1000, 2999] and reference row 1 gives [5000, 8999]. Shift is 5000 - 1000
    // = 4000, and scale is 3999 / 1999 = 2.00050025012506 in the edit, rounded to x2.00050 in the
    // line.
    Highlight(form->CheckListBox2, {0});
    Highlight(form->RefSubCheckBox, {1});
    // Fills the edits, then adds through the same path as Button7, so the value checks and storing
    // apply.
    Click(form->Button8);
    EXPECT_EQ(Edits(), (std::vector<std::string>{"00:00:01,000", "00:00:02,999", "+00:00:04,000", "2.00050025012506"}));
    const std::string added = Seg("00:00:01,000..00:00:02,999, +00:00:04,000, x2.00050", "src.srt");
    EXPECT_EQ(form->ListBox2->Items(), (std::vector<std::string>{kSegA, kSegB, added}));
    EXPECT_EQ(form->ListBox2->ItemIndex(), 2);
    EXPECT_EQ(Scenario(), ScenarioText({kSegA, kSegB, added}, 2));
}

TEST_F(SegmentCommands, ChangeByHighlightsRewritesTheSelectedSegment)
{
    // Selects kSegB, the row Button9 rewrites.
    form->ListBox2->SetItemIndex(1);
    Highlight(form->CheckListBox2, {1, 2});
    Highlight(form->RefSubCheckBox, {2});
    Click(form->Button9);
    // Source [5000, 6499], reference [12000, 23999]: 11999 / 1499.
    const std::string changed = Seg("00:00:05,000..00:00:06,499, +00:00:07,000, x8.00467", "src.srt");
    EXPECT_EQ(form->ListBox2->Items(), (std::vector<std::string>{kSegA, changed}));
    EXPECT_EQ(Scenario(), ScenarioText({kSegA, changed}, 1));
}

TEST_F(SegmentCommands, HighlightCommandsRefuseEmptyHighlightsAndLeaveTheEdits)
{
    // Clearing is on. The refusals below must still leave the edits and the file unchanged.
    CheckClearing();
    const std::vector<std::string> edits = Edits();
    const std::string before = Scenario();

    // Button8 needs a source highlight and Button9 a reference highlight, and each is refused when
    // its list has none.
    Highlight(form->CheckListBox2, {});
    Highlight(form->RefSubCheckBox, {1});
    Shown shown = ClickAnswering(form->Button8);
    EXPECT_EQ(shown.caption, "Ошибка!");
    EXPECT_EQ(shown.text, "В окне скрипта-исходника ничего не выделено!\n");

    Highlight(form->CheckListBox2, {0});
    Highlight(form->RefSubCheckBox, {});
    shown = ClickAnswering(form->Button9);
    EXPECT_EQ(shown.caption, "Ошибка!");
    EXPECT_EQ(shown.text, "В окне референсного ансаба ничего не выделено!\n");
    EXPECT_EQ(Edits(), edits);
    EXPECT_EQ(Scenario(), before);
}

// The highlights are cleared whether the value command refused or took the segment.
TEST_F(SegmentCommands, ClearingTakesTheHighlightsWhateverTheValueCommandDid)
{
    CheckClearing();
    const std::string before = Scenario();

    // Change with no segment selected: refused by the change command.
    form->ListBox2->SetItemIndex(-1);
    Highlight(form->CheckListBox2, {0});
    Highlight(form->RefSubCheckBox, {1});
    Shown shown = ClickAnswering(form->Button9);
    EXPECT_EQ(shown.caption, "Ась?..");
    EXPECT_EQ(shown.text, "Куда их применять, сегмент-то не выбран...\n");
    EXPECT_EQ(Highlighted(form->CheckListBox2), std::vector<int>{});
    EXPECT_EQ(Highlighted(form->RefSubCheckBox), std::vector<int>{});

    // A scale of 11999 / 999: refused by the value check.
    Highlight(form->CheckListBox2, {1});
    Highlight(form->RefSubCheckBox, {2});
    shown = ClickAnswering(form->Button8);
    EXPECT_EQ(shown.text, "Масштаб не должен быть больше 9.9999 или отрицательным!\n");
    EXPECT_EQ(Highlighted(form->CheckListBox2), std::vector<int>{});
    EXPECT_EQ(Highlighted(form->RefSubCheckBox), std::vector<int>{});
    EXPECT_EQ(form->ListBox2->Items(), (std::vector<std::string>{kSegA, kSegB}));
    EXPECT_EQ(Scenario(), before);

    // Taken: cleared all the same, though the new selection repainted them.
    Highlight(form->CheckListBox2, {0});
    Highlight(form->RefSubCheckBox, {1});
    Click(form->Button8);
    EXPECT_EQ(form->ListBox2->Count(), 3);
    EXPECT_EQ(Highlighted(form->CheckListBox2), std::vector<int>{});
    EXPECT_EQ(Highlighted(form->RefSubCheckBox), std::vector<int>{});
}

// ---- Resets ----

TEST_F(SegmentCommands, EachResetClearsTheMarksAndHighlightsOfItsOwnList)
{
    // Both lists get marks and highlights. Each reset must touch only its own list.
    Mark(form->CheckListBox2, {0, 2});
    Highlight(form->CheckListBox2, {1, 3});
    Mark(form->RefSubCheckBox, {1});
    Highlight(form->RefSubCheckBox, {0});
    Click(form->Button1);
    EXPECT_EQ(Marked(form->CheckListBox2), std::vector<int>{});
    EXPECT_EQ(Highlighted(form->CheckListBox2), std::vector<int>{});
    EXPECT_EQ(Marked(form->RefSubCheckBox), std::vector<int>{1});
    EXPECT_EQ(Highlighted(form->RefSubCheckBox), std::vector<int>{0});
    Click(form->Button2);
    EXPECT_EQ(Marked(form->RefSubCheckBox), std::vector<int>{});
    EXPECT_EQ(Highlighted(form->RefSubCheckBox), std::vector<int>{});
}

// ---- The whole path of an author ----

class AuthorMakesAScenario : public test::AuthorWorld {
protected:
    // The window shown with every message closed into `seen`; a new scenario ep.tlx made from
    // the menu, "src.srt" ticked on the files page, and `name` typed and added as an output.
    void NewScenarioWithOutput(const char* name)
    {
        ShowWindow();
        // Every message shown is recorded into seen, so BuildFromMenu can require that none
        // appeared.
        CloseMessagesInto(seen);
        // The next file dialog answers with ep.tlx, so the new scenario is made there.
        FileDialogHook::SetNextAnswer(scenario);
        form->MenuItemNewProject->trigger();
        ASSERT_NE(Project, nullptr);
        form->Notebook1->SetPageIndex(0);
        Tick(form->CheckListBox1, "src.srt");
        // Focus goes to the name edit first so the typed keys land in it.
        form->DestSRTNameEdit->setFocus();
        QTest::keyClicks(form->DestSRTNameEdit, name);
        QTest::mouseClick(form->AddDestSRTButton, Qt::LeftButton);
    }
    // Builds from the menu; no message may show.
    void BuildFromMenu()
    {
        form->MenuItemExecute->trigger();
        test::Pump();
        EXPECT_EQ(seen.count, 0) << seen.caption;
    }
    // The scenario path under world that the file dialog returns.
    const std::string scenario = world / "ep.tlx";
    Message seen;
};

TEST_F(AuthorMakesAScenario, FromAnEmptyFolderToTheBuiltFile)
{
    Put("src.srt", kSource);
    Put("ref.srt", kReference);
    NewScenarioWithOutput("ep_bd.srt");
    ASSERT_EQ(form->CheckListBox1->Count(), 2);
    ASSERT_EQ(form->ListBox1->Items(), std::vector<std::string>{"ep_bd.srt"});
    ClickRow(form->ListBox1, 0);

    form->Notebook1->SetPageIndex(1);
    ASSERT_EQ(form->Notebook1->PageIndex(), 1);
    // Emitting activated acts as choosing src.srt from the list, which loads its four rows.
    emit form->ComboBox1->activated(form->ComboBox1->IndexOf("src.srt"));
    ASSERT_EQ(form->CheckListBox2->Count(), 4);
    // The reference load's file dialog is answered with ref.srt.
    FileDialogHook::SetNextAnswer(world / "ref.srt");
    QTest::mouseClick(form->LoadReferenceEngSub, Qt::LeftButton);
    ASSERT_EQ(form->RefSubCheckBox->Count(), 3);

    // "One" (1 s, 2 s long) onto "Dos" (5 s, 4 s long).
    Tick(form->CheckListBox2, 0);
    Tick(form->RefSubCheckBox, 1);
    // Marks give shift 5000 - 1000 = 4000 ms and scale 4000 / 2000 = 2, as in byMarks.
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    // "Two" and "Three" (5 s to 6.499 s) onto "Tres" (12 s to 23.999 s).
    ClickRow(form->CheckListBox2, 1);
    // The shift-click extends the selection from row 1 to row 2.
    ClickRow(form->CheckListBox2, 2, Qt::ShiftModifier);
    ClickRow(form->RefSubCheckBox, 2);
    QTest::mouseClick(form->Button8, Qt::LeftButton);

    const std::string byMarks = Seg("00:00:01,000..00:00:03,000, +00:00:04,000, x2.00000", "src.srt");
    const std::string byHighlights = Seg("00:00:05,000..00:00:06,499, +00:00:07,000, x8.00467", "src.srt");
    EXPECT_EQ(form->ListBox2->Items(), (std::vector<std::string>{byMarks, byHighlights}));
    // ReadStr returns the stored value as one string, joined by "/".
    EXPECT_EQ(OnDisk(scenario).ReadStr("Rip/ep_bd.srt"), byMarks + "/" + byHighlights);

    // The output goes to world/ep, the scenario's name without its extension.
    BuildFromMenu();
    // Made by hand: One moved by 4 s and doubled; Two and Three from 12 s on, stretched by
    // 8.00467 and truncated (8004.67 and 4002.335 ms); Four lies in no segment.
    EXPECT_EQ(ReadFile(world / "ep/ep_bd.srt"),
              "1\n00:00:05,000 --> 00:00:09,000\nOne\n\n"
              "2\n00:00:12,000 --> 00:00:20,004\nTwo\n\n"
              "3\n00:00:20,004 --> 00:00:24,006\nThree\n");
}

TEST_F(AuthorMakesAScenario, ANameAddedWithoutItsExtensionIsTheOutputItsSegmentsGoTo)
{
    Put("src.srt", kSource);
    NewScenarioWithOutput("ep01_bd_alt");
    // No click on the new row: adding made it the current output file.
    EXPECT_EQ(form->ListBox1->ItemIndex(), 0);
    // The added name gained ".srt", and that name is the key the segment is stored under.
    EXPECT_EQ(form->DestSRTNameEdit->Text(), "ep01_bd_alt.srt");

    form->Notebook1->SetPageIndex(1);
    ASSERT_EQ(form->Notebook1->PageIndex(), 1);
    emit form->ComboBox1->activated(form->ComboBox1->IndexOf("src.srt"));
    form->T1Edit->SetText("00:00:00,000");
    form->T2Edit->SetText("00:00:10,000");
    form->ShEdit->SetText("00:00:01,000");
    form->ScEdit->SetText("1");
    // Shift +1 s and scale 1 over 0–10 s. One, Two and Three each move later by 1000 ms, as the
    // built file shows.
    QTest::mouseClick(form->Button7, Qt::LeftButton);
    const std::string segment = Seg("00:00:00,000..00:00:10,000, +00:00:01,000, x1.00000", "src.srt");
    EXPECT_EQ(OnDisk(scenario).ReadStr("Rip/ep01_bd_alt.srt"), segment);

    BuildFromMenu();
    EXPECT_EQ(ReadFile(world / "ep/ep01_bd_alt.srt"),
              "1\n00:00:02,000 --> 00:00:04,000\nOne\n\n"
              "2\n00:00:06,000 --> 00:00:07,000\nTwo\n\n"
              "3\n00:00:07,000 --> 00:00:07,500\nThree\n");

    // Opened again, the window shows the segment under its output file.
    OpenScenario(scenario);
    EXPECT_EQ(form->DestSRTNameEdit->Text(), "ep01_bd_alt.srt");
    EXPECT_EQ(form->ListBox2->Items(), std::vector<std::string>{segment});
}

} // namespace
} // namespace tl
