// An opening or a choice of output fills the whole window from the store before its message
// waits: what the author does during the wait acts on what the window shows, and is stored
// under the output shown.
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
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
using test::kSource;

std::string Seg(const std::string& values, const std::string& source = "src.srt")
{
    return values + kFrom + source;
}

const std::string kA1 = Seg("00:00:01,000..00:00:04,000, +00:00:01,000, x1.00000");
const std::string kA2 = Seg("00:00:05,000..00:00:07,000, +00:00:00,000, x1.00000");
const std::string kGone = Seg("00:00:20,000..00:00:30,000, +00:00:07,777, x1.00000", "gone.srt");
const std::string kB1 = Seg("00:00:00,000..00:00:02,000, +00:00:03,000, x1.00000");
const std::string kB2 = Seg("00:00:02,000..00:00:08,000, +00:00:04,000, x1.00000");
const std::string kB3 = Seg("00:00:08,000..00:00:30,000, +00:00:05,000, x1.00000");

// An SRT phrase that ends before it starts: the script cannot be read.
const char* const kUnreadable = "1\n00:00:05,000 --> 00:00:04,000\nBackwards\n";
const char* const kSourceNotLoaded = "Скрипт не загружен!";

class FilledBeforeWait : public test::AuthorWorld {
protected:
    // A scenario in `folder` showing its output a.srt with `segments` (selected: `selected`),
    // from the source `source`, on page `page`, with the SSA header `header`; more outputs and
    // their keys may follow in `more`.
    std::string Scenario(const std::string& folder, int page, const std::string& source,
                         const std::string& segments, int selected, const std::string& header,
                         const std::string& outputs = "a.srt", const std::string& more = "") const
    {
        std::filesystem::create_directories(world / folder);
        return Put(folder + "/s.tlx",
                   "[Root]\nTabIndex=" + std::to_string(page) +
                       "\nSelectedSourcesList=src.srt\nCurrentDestFile=a.srt\n[Rip]\nScript List=" + outputs +
                       "\na.srt=" + segments + "\nSSA Header=" + header + "\n" + more +
                       "[a.srt]\nActiveSource=" + source + "\nSelectedSeg=" + std::to_string(selected) + "\n");
    }
    // Opens the file as the author does: the menu item, then the dialog.
    void OpenFromMenu(const std::string& path)
    {
        FileDialogHook::SetNextAnswer(path);
        form->MenuItemProjectLoad->trigger();
    }
    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    static std::string StoredSegments(const std::string& path)
    {
        return OnDisk(path).ReadStr(keys::SegmentsPath("a.srt"));
    }
};

// a) b.srt's source cannot be read. While its message waits, the segments page names b.srt and
// shows b.srt's segment, its values and its scripts; "Удалить" then deletes that segment.
TEST_F(FilledBeforeWait, AnOutputChosenOnTheFilesPageIsShownWholeWhileItsMessageWaits)
{
    const std::string path =
        Scenario("one", 0, "src.srt", kA1 + "/" + kA2, 1, "", "a.srt/b.srt",
                 "b.srt=" + kGone + "\n[b.srt]\nActiveSource=gone.srt\nSelectedSeg=0\n");
    Put("one/src.srt", kSource);
    Put("one/gone.srt", kUnreadable);
    ShowWindow();
    OpenScenario(path);
    ASSERT_EQ(form->ListBox2->Items(), (std::vector<std::string>{kA1, kA2}));

    Message seen;
    test::WhenMessageShows([&] {
        EXPECT_EQ(Form2->Caption(), kSourceNotLoaded);
        EXPECT_EQ(form->DestSRTNameEdit->Text(), "b.srt");
        EXPECT_EQ(form->SegsPage->Caption(), "Сегменты файла b.srt");
        EXPECT_EQ(form->ListBox2->Items(), std::vector<std::string>{kGone});
        EXPECT_EQ(form->ListBox2->ItemIndex(), 0);
        EXPECT_EQ(form->ShEdit->Text(), "+00:00:07,777");
        EXPECT_EQ(form->ComboBox1->Text(), "gone.srt");
        EXPECT_EQ(form->CheckListBox2->Count(), 0);
        form->Notebook1->SetPageIndex(1);
        Click(form->Button6);
        CloseMessagesInto(seen);
    });
    ClickRow(form->ListBox1, 1);
    test::Pump();
    closer.reset();

    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(form->ListBox2->Count(), 0);
    const TTeXtruct disk = OnDisk(path);
    EXPECT_EQ(disk.ReadStr(keys::SegmentsPath("a.srt")), kA1 + "/" + kA2);
    EXPECT_EQ(disk.ReadStr(keys::SegmentsPath("b.srt")), "");
}

// b) and c) A is shown on the segments or the settings page; B, opened next, cannot read its
// source. While B's message waits the window shows B: "Удалить" deletes B's selected segment,
// and a letter typed into the header goes after B's header. A's segments and header stay.
TEST_F(FilledBeforeWait, AScenarioOpenedOverAnotherIsShownWholeWhileItsMessageWaits)
{
    for (const int page : {1, 2}) {
        SCOPED_TRACE(page);
        Project.reset();
        const std::string a = Scenario("a" + std::to_string(page), page, "src.srt", kA1 + "/" + kA2, 0,
                                       "[Script Info]{{/n}}Title: A");
        Put("a" + std::to_string(page) + "/src.srt", kSource);
        const std::string b = Scenario("b" + std::to_string(page), page, "src.srt",
                                       kB1 + "/" + kB2 + "/" + kB3, 1, "[Script Info]{{/n}}Title: B");
        Put("b" + std::to_string(page) + "/src.srt", kUnreadable);
        ShowWindow();
        OpenScenario(a);
        ASSERT_EQ(form->Notebook1->PageIndex(), page);
        ASSERT_EQ(form->ListBox2->Items(), (std::vector<std::string>{kA1, kA2}));

        // Each of the opening's two fillings of the output reports its source.
        Message seen;
        test::WhenMessageShows([&] {
            EXPECT_EQ(Form2->Caption(), kSourceNotLoaded);
            EXPECT_EQ(form->Notebook1->PageIndex(), page);
            EXPECT_EQ(form->ListBox2->Items(), (std::vector<std::string>{kB1, kB2, kB3}));
            EXPECT_EQ(form->ListBox2->ItemIndex(), 1);
            EXPECT_EQ(form->MemoSSAHeader->Lines(), (std::vector<std::string>{"[Script Info]", "Title: B"}));
            if (page == 1) {
                Click(form->Button6);
            } else {
                form->MemoSSAHeader->setFocus();
                form->MemoSSAHeader->moveCursor(QTextCursor::End);
                QTest::keyClicks(form->MemoSSAHeader, "!");
            }
            CloseMessagesInto(seen);
        });
        OpenFromMenu(b);
        test::Pump();
        closer.reset();

        EXPECT_EQ(seen.count, 2);
        EXPECT_EQ(seen.caption, kSourceNotLoaded);
        ASSERT_NE(Project, nullptr);
        EXPECT_EQ(Project->FileName(), b);
        Project->Flush();
        if (page == 1) {
            EXPECT_EQ(StoredSegments(b), kB1 + "/" + kB3);
        } else {
            EXPECT_EQ(StoredSegments(b), kB1 + "/" + kB2 + "/" + kB3);
            EXPECT_EQ(OnDisk(b).ReadStr(keys::SsaHeader), "[Script Info]{{/n}}Title: B!");
        }
        EXPECT_EQ(StoredSegments(a), kA1 + "/" + kA2);
        EXPECT_EQ(OnDisk(a).ReadStr(keys::SsaHeader), "[Script Info]{{/n}}Title: A");
    }
}

// d) The start opens a scenario whose output's source cannot be read. While the message waits,
// a segment typed as four values joins the output's four segments.
TEST_F(FilledBeforeWait, TheScenarioOpenedAtTheStartIsShownWholeWhileItsMessageWaits)
{
    const std::string four = kB1 + "/" + kB2 + "/" + kB3 + "/" + kA2;
    const std::string path = Scenario("start", 1, "gone.srt", four, 0, "");
    Put("start/gone.srt", kUnreadable);
    Cfg->WriteInt(keys::DeveloperModeByDefault, 1);
    Cfg->WriteStr(keys::CurrentProject, path);
    form->FActivated = false;

    Message seen;
    test::WhenMessageShows([&] {
        EXPECT_EQ(Form2->Caption(), kSourceNotLoaded);
        EXPECT_EQ(form->ListBox2->Count(), 4);
        form->T1Edit->SetText("00:00:40,000");
        form->T2Edit->SetText("00:00:50,000");
        form->ShEdit->SetText("+00:00:01,000");
        form->ScEdit->SetText("1");
        Click(form->Button7);
        CloseMessagesInto(seen);
    });
    ShowWindow();
    form->activateWindow();
    test::Pump();
    closer.reset();

    ASSERT_TRUE(form->FActivated);
    EXPECT_EQ(seen.count, 2);
    EXPECT_EQ(seen.caption, kSourceNotLoaded);
    EXPECT_EQ(StoredSegments(path),
              four + "/" + Seg("00:00:40,000..00:00:50,000, +00:00:01,000, x1.00000", "gone.srt"));
}

} // namespace
} // namespace tl
