// The output whose segments the window shows, against the name in the output-name edit: the
// segment commands and the keys stored per output act on the shown output only.
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QtEnvironment.h"
#include "ScenarioWorld.h"
#include "storage/Keys.h"
#include "windows/DeveloperWindow.h"
#include "windows/MainUnit.h"
#include "windows/MessageWindow.h"

namespace tl {
namespace {

using test::kFrom;
using test::ReadFile;

std::string Seg(const std::string& values) { return values + kFrom + "src.srt"; }

const std::string kSegA1 = Seg("00:00:01,000..00:00:04,000, +00:00:01,000, x1.00000");
const std::string kSegA2 = Seg("00:00:05,000..00:00:07,000, +00:00:00,000, x1.00000");
const std::string kSegB = Seg("00:00:20,000..00:00:30,000, -00:00:02,000, x1.00000");

using test::kReference;
using test::kSource;

const char* const kNotShownCaption = "Ась?..";
const char* const kNotShownText = "Имя в поле на странице \"Файлы\" - не имя выходного файла, чьи сегменты "
                                  "показаны: верни в поле его имя или выбери файл в списке (новое имя "
                                  "сначала добавь кнопкой \"Добавить\").";

// Two outputs: a.srt shown, with two segments and a reference; b.srt with one segment.
class ShownOutput : public test::AuthorWorld {
protected:
    void SetUp() override
    {
        AuthorWorld::SetUp();
        Put("src.srt", kSource);
        Put("other.srt", "1\n00:00:03,000 --> 00:00:04,000\nOther\n");
        Put("ref.srt", kReference);
        Put("ref2.srt", "1\n00:00:08,000 --> 00:00:09,000\nAnother\n");
        path = Put("s.tlx", "[Root]\nTabIndex=1\nSelectedSourcesList=src.srt/other.srt\nCurrentDestFile=a.srt\n"
                            "[Rip]\nScript List=a.srt/b.srt\na.srt=" + kSegA1 + "/" + kSegA2 + "\nb.srt=" +
                                kSegB + "\nSSA Header=[Script Info]{{/n}}Title: ep\n"
                            "[a.srt]\nActiveSource=src.srt\nRefSub=" + (world / "ref.srt") + "\nSelectedSeg=0\n"
                            "[b.srt]\nActiveSource=src.srt\nSelectedSeg=0\n");
        ShowWindow();
        OpenScenario(path);
        ASSERT_EQ(form->DestSRTNameEdit->Text(), "a.srt");
        ASSERT_EQ(form->ListBox2->Items(), (std::vector<std::string>{kSegA1, kSegA2}));
        ASSERT_EQ(form->CheckListBox2->Count(), 4);
        ASSERT_EQ(form->RefSubCheckBox->Count(), 3);
    }
    // Types the name over the edit's text on the files page, then goes to the segments page.
    void TypeName(const char* name)
    {
        form->Notebook1->SetPageIndex(0);
        form->DestSRTNameEdit->setFocus();
        form->DestSRTNameEdit->selectAll();
        QTest::keyClick(form->DestSRTNameEdit, Qt::Key_Delete);
        Type(form->DestSRTNameEdit, name);
        ASSERT_EQ(form->DestSRTNameEdit->Text(), name);
        form->Notebook1->SetPageIndex(1);
        ASSERT_EQ(form->Notebook1->PageIndex(), 1);
    }
    static void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void TypeValues(const char* t1, const char* t2, const char* shift, const char* scale)
    {
        form->T1Edit->SetText(t1);
        form->T2Edit->SetText(t2);
        form->ShEdit->SetText(shift);
        form->ScEdit->SetText(scale);
    }
    std::string Scenario() const { return ReadFile(path); }

    std::string path;
};

// Whatever the edit names that is not the shown a.srt, every command that writes the segment
// list refuses with one message and leaves the list, the store and the file as they were:
// names of the store's own keys ("Script List", "SSA Header"), a name that splits into another
// key ("a=b.srt"), another listed output, a case twin and an emptied edit.
TEST_F(ShownOutput, EverySegmentCommandRefusesWhileTheEditNamesAnotherOutput)
{
    const struct {
        const char* what;
        std::function<void()> run;
    } commands[] = {
        {"from marks", [&] { Tick(form->CheckListBox2, 0); Click(form->Button3); }},
        {"new from highlights",
         [&] { ClickRow(form->CheckListBox2, 1); ClickRow(form->RefSubCheckBox, 1); Click(form->Button8); }},
        {"change from highlights",
         [&] { ClickRow(form->CheckListBox2, 1); ClickRow(form->RefSubCheckBox, 1); Click(form->Button9); }},
        {"new from values",
         [&] { TypeValues("00:00:10,000", "00:00:11,000", "+00:00:01,000", "1"); Click(form->Button7); }},
        {"change from values",
         [&] { TypeValues("00:00:10,000", "00:00:11,000", "+00:00:01,000", "1"); Click(form->Button5); }},
        {"delete", [&] { Click(form->Button6); }},
    };
    for (const char* name : {"Script List", "a=b.srt", "SSA Header", "b.srt", "A.SRT", ""}) {
        SCOPED_TRACE(name);
        TypeName(name);
        const std::string stored = Project->ToBytes();
        const std::string onDisk = Scenario();
        for (const auto& command : commands) {
            SCOPED_TRACE(command.what);
            form->ListBox2->SetItemIndex(0);
            const Message seen = MessagesOf(command.run);
            EXPECT_EQ(seen.count, 1);
            EXPECT_EQ(seen.caption, kNotShownCaption);
            EXPECT_EQ(seen.lines, std::vector<std::string>{kNotShownText});
            EXPECT_EQ(form->ListBox2->Items(), (std::vector<std::string>{kSegA1, kSegA2}));
            EXPECT_EQ(Project->ToBytes(), stored);
            EXPECT_EQ(Scenario(), onDisk);
            Click(form->Button1);
            Click(form->Button2);
        }
    }

    // The shown output's own name typed back: the commands act on it again.
    TypeName("a.srt");
    form->ListBox2->SetItemIndex(0);
    Click(form->Button6);
    EXPECT_EQ(form->ListBox2->Items(), std::vector<std::string>{kSegA2});
    const TTeXtruct disk = OnDisk(path);
    EXPECT_EQ(disk.ReadStr(keys::SegmentsPath("a.srt")), kSegA2);
    EXPECT_EQ(disk.ReadStr(keys::SegmentsPath("b.srt")), kSegB);
    EXPECT_EQ(disk.ReadStr(keys::ScriptList), "a.srt/b.srt");
    EXPECT_EQ(disk.ReadStr(keys::SsaHeader), "[Script Info]{{/n}}Title: ep");
}

// "Облом!" waits once the clamped segment is stored: made from the marks, on the output and
// from the source the window showed, whatever the author picks or types during the wait.
TEST_F(ShownOutput, TheClampedSegmentIsStoredBeforeItsMessageWaits)
{
    const std::string original = Scenario();
    const std::string clamped = Seg("00:00:05,000..00:00:06,000, +00:00:07,000, x9.99990");
    const struct {
        const char* what;
        std::function<void()> meanwhile;
    } cases[] = {
        {"another output picked on the files page",
         [&] {
             form->Notebook1->SetPageIndex(0);
             ClickRow(form->ListBox1, 1);
             ASSERT_EQ(form->ListBox2->Items(), std::vector<std::string>{kSegB});
         }},
        {"another source picked in the chooser",
         [&] { emit form->ComboBox1->activated(form->ComboBox1->IndexOf("other.srt")); }},
        {"another output's name typed into the edit", [&] { form->DestSRTNameEdit->SetText("b.srt"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Project.reset();
        test::WriteFile(path, original);
        OpenScenario(path);
        form->CheckListBox2->SetChecked(1, true);
        form->RefSubCheckBox->SetChecked(2, true);
        Message seen;
        test::WhenMessageShows([&] {
            EXPECT_EQ(Form2->Caption(), "Облом!");
            EXPECT_EQ(form->ListBox2->Items(), (std::vector<std::string>{kSegA1, kSegA2, clamped}));
            c.meanwhile();
            CloseMessagesInto(seen);
        });
        Click(form->Button3);
        test::Pump();
        closer.reset();
        EXPECT_EQ(seen.count, 1);
        const TTeXtruct disk = OnDisk(path);
        EXPECT_EQ(disk.ReadStr(keys::SegmentsPath("a.srt")), kSegA1 + "/" + kSegA2 + "/" + clamped);
        EXPECT_EQ(disk.ReadStr(keys::SegmentsPath("b.srt")), kSegB);
    }
}

// A source, a reference and a segment chosen while the edit names another output are stored
// under the output the window shows, whose scripts and segments they are, and under no other.
TEST_F(ShownOutput, WhatIsChosenWhileTheEditNamesAnotherOutputIsStoredUnderTheShownOne)
{
    for (const char* name : {"new.srt", "b.srt"}) {
        SCOPED_TRACE(name);
        TypeName(name);

        emit form->ComboBox1->activated(form->ComboBox1->IndexOf("other.srt"));
        EXPECT_EQ(form->CheckListBox2->Items(), std::vector<std::string>{"00:00:03,000  Other"});
        FileDialogHook::SetNextAnswer(world / "ref2.srt");
        Click(form->LoadReferenceEngSub);
        EXPECT_EQ(form->RefSubCheckBox->Items(), std::vector<std::string>{"00:00:08,000  Another"});
        ClickRow(form->ListBox2, 1);
        EXPECT_EQ(form->ListBox2->ItemIndex(), 1);
        EXPECT_EQ(form->T1Edit->Text(), "00:00:05,000");

        EXPECT_EQ(Project->ReadStr(keys::ActiveSourcePath("a.srt")), "other.srt");
        EXPECT_EQ(Project->ReadStr(keys::RefSubPath("a.srt")), world / "ref2.srt");
        EXPECT_EQ(Project->ReadInt(keys::SelectedSegPath("a.srt")), 1);
        EXPECT_EQ(Project->ReadStr(keys::ActiveSourcePath(name)), name == std::string("b.srt") ? "src.srt" : "");
        EXPECT_EQ(Project->ReadStr(keys::RefSubPath(name)), "");
        EXPECT_EQ(Project->ReadStr(keys::SelectedSegPath(name)), name == std::string("b.srt") ? "0" : "");
        // Back to the shown output's scripts for the next name.
        emit form->ComboBox1->activated(form->ComboBox1->IndexOf("src.srt"));
        FileDialogHook::SetNextAnswer(world / "ref.srt");
        Click(form->LoadReferenceEngSub);
        form->ListBox2->SetItemIndex(0);
    }
    EXPECT_EQ(Project->ReadStr(keys::ActiveSourcePath("a.srt")), "src.srt");
    EXPECT_EQ(Project->ReadStr(keys::RefSubPath("a.srt")), world / "ref.srt");
    EXPECT_EQ(Project->ReadInt(keys::SelectedSegPath("a.srt")), 0);
}

// The edit's text is kept as CurrentDestFile at every keystroke, so a name left there is what
// the next start shows in the edit: it names no listed output, and no segments are read for it.
TEST_F(ShownOutput, ANameOfTheStoresOwnKeysLeftInTheEditOpensAgainWhole)
{
    for (const char* name : {"Script List", "SSA Header"}) {
        SCOPED_TRACE(name);
        TypeName(name);
        // The program's end writes the store; the next start opens the scenario in a new window.
        Project->Flush();
        Project.reset();
        form = std::make_unique<TForm1>();
        form->FActivated = true;
        Form1 = form.get();
        ActiveForm = form.get();
        ShowWindow();
        ASSERT_NO_THROW(form->Prepare());
        ASSERT_NE(Project, nullptr);
        EXPECT_EQ(form->DestSRTNameEdit->Text(), name);
        EXPECT_EQ(form->ListBox1->Items(), (std::vector<std::string>{"a.srt", "b.srt"}));
        EXPECT_EQ(form->ListBox1->ItemIndex(), -1);
        EXPECT_EQ(form->ListBox2->Count(), 0);
        EXPECT_EQ(form->MemoSSAHeader->Lines(), (std::vector<std::string>{"[Script Info]", "Title: ep"}));
        ClickRow(form->ListBox1, 0);
        EXPECT_EQ(form->ListBox2->Items(), (std::vector<std::string>{kSegA1, kSegA2}));
    }
}

} // namespace
} // namespace tl
