// An author's path through the developer window, from opening a prepared scenario to the build
// from the menu, on the real windows and the files of the examples folder.
#include <filesystem>

#include "ScenarioWorld.h"
#include "storage/Keys.h"
#include "windows/ProgressWindow.h"

namespace tl {
namespace {

using test::kFrom;
using test::ListFolder;
using test::ReadFile;

using AuthorPath = test::AuthorWorld;

// One continuous session on a shown window, each step relying on the state the previous one left.
TEST_F(AuthorPath, OpenTickChooseLoadSelectNameAndBuild)
{
    for (const char* name : {"ep01_tv.srt", "ep01_tv_signs.ass", "ep01_bd_ref.srt"})
        std::filesystem::copy_file(std::string(TAMBERLINE_EXAMPLES_DIR) + "/" + name, world / name);
    // TabIndex=1 makes the window open on the segments page, as the check after loading expects.
    // The file holds two segments for ep01_bd.srt.
    const std::string scenario = Put(
        "ep01_bd.tlx", "[Root]\nCurrentDestFile=ep01_bd.srt\nTabIndex=1\n[Rip]\nScript List=ep01_bd.srt\n"
                       "ep01_bd.srt=00:00:00,000..00:00:30,000, +00:00:01,200, x1.00000" + kFrom +
                           "ep01_tv_signs.ass/00:00:30,000..00:01:00,000, +00:00:04,000, x1.00100" +
                           kFrom + "ep01_tv.srt\n");
    ShowWindow();

    FileDialogHook::SetNextAnswer(scenario);
    // The hook answers the open dialog, so the menu action loads this scenario without user input.
    form->MenuItemProjectLoad->trigger();
    ASSERT_NE(Project, nullptr);
    EXPECT_EQ(form->Notebook1->PageIndex(), 1);
    form->Notebook1->SetPageIndex(0);
    Tick(form->CheckListBox1, "ep01_tv.srt");
    Tick(form->CheckListBox1, "ep01_tv_signs.ass");
    // Ticking writes the selection to the scenario file at once, with names joined by "/".
    EXPECT_EQ(OnDisk(scenario).ReadStr(keys::SelectedSourcesList), "ep01_tv.srt/ep01_tv_signs.ass");

    form->Notebook1->SetPageIndex(1);
    // Emitting activated picks the source as a user's choice would; the 10 rows are its phrases.
    emit form->ComboBox1->activated(form->ComboBox1->IndexOf("ep01_tv.srt"));
    EXPECT_EQ(form->CheckListBox2->Count(), 10);
    FileDialogHook::SetNextAnswer(world / "ep01_bd_ref.srt");
    QTest::mouseClick(form->LoadReferenceEngSub, Qt::LeftButton);
    EXPECT_EQ(form->RefSubCheckBox->Count(), 10);

    // Row 1 is the second segment, so the edits show its start and scale.
    ClickRow(form->ListBox2, 1);
    EXPECT_EQ(form->ListBox2->ItemIndex(), 1);
    EXPECT_EQ(form->T1Edit->Text(), "00:00:30,000");
    EXPECT_EQ(form->ScEdit->Text(), "1.00100");
    // Source phrases from 0:31 to 0:42.5; reference phrases in [0:34, 0:34 + 30.03 s).
    EXPECT_EQ(Highlighted(form->CheckListBox2), (std::vector<int>{6, 7, 8, 9}));
    // The 34 s is the segment's 30 s start plus its 4 s shift. The 30.03 s is its 30 s length
    // times the scale 1.001.
    EXPECT_EQ(Highlighted(form->RefSubCheckBox), (std::vector<int>{6, 7, 8, 9}));

    form->Notebook1->SetPageIndex(0);
    form->DestSRTNameEdit->setFocus();
    form->DestSRTNameEdit->clear();
    QTest::keyClicks(form->DestSRTNameEdit, "ep01_bd_op");
    QTest::keyClick(form->DestSRTNameEdit, Qt::Key_Return);
    // The typed name is listed with ".srt" added after it.
    EXPECT_EQ(form->ListBox1->Items(), (std::vector<std::string>{"ep01_bd.srt", "ep01_bd_op.srt"}));

    Message seen;
    CloseMessagesInto(seen);
    form->MenuItemExecute->trigger();
    // Exactly one message shows, so the build stops once, at the output with no segments.
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.caption, "СБОРКА ПРЕРВАНА!");
    EXPECT_EQ(seen.lines, std::vector<std::string>{"Не задано ни одного сегмента для файла \"ep01_bd_op.srt\"!"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
    // The output written before the stop stays on disk and is the folder's only file.
    EXPECT_EQ(ListFolder(world / "ep01_bd"), std::vector<std::string>{"ep01_bd.ssa"});
    const std::string built = ReadFile(world / "ep01_bd/ep01_bd.ssa");
    // The signs moved by 1.2 s; the dialogue after the eyecatch lands on the reference times.
    EXPECT_NE(built.find("Dialogue: 0,0:00:01.70,0:00:04.20,Sign,,0000,0000,0000,,Эпизод 1. Перевал\n"), std::string::npos) << built;
    EXPECT_NE(built.find("Dialogue: Marked=0,0:00:35.00,0:00:37.40,Default,,0000,0000,0000,,Утром буря стихла.\n"), std::string::npos) << built;
}

} // namespace
} // namespace tl
