// The files page at work: the output-file name edit with its check and Enter, the add and
// delete commands with the safety catch, and the scenario settings.
#include "ScenarioWorld.h"
#include "storage/Keys.h"

namespace tl {
namespace {

using test::kFrom;

class OutputFiles : public test::ScenarioWorld {
protected:
    void SetUp() override
    {
        ScenarioWorld::SetUp();
        path = Put("ep.tlx", "[Root]\nCurrentDestFile=ep01.srt\n[Rip]\nScript List=ep01.srt\n"
                             "ep01.srt=00:00:01,000..00:00:02,000, +00:00:00,000, x1.00000" +
                                 kFrom + "tv.srt\n");
        OpenScenario(path);
        ShowWindow();
        form->Notebook1->SetPageIndex(0);
    }
    // Types into the name edit as the user does: each keystroke is a change.
    void Retype(const char* text)
    {
        form->DestSRTNameEdit->clear();
        Type(form->DestSRTNameEdit, text);
    }
    void Add(const char* text)
    {
        Retype(text);
        QTest::mouseClick(form->AddDestSRTButton, Qt::LeftButton);
    }
    void Delete(const char* text)
    {
        Retype(text);
        form->DeleteDestSRTSafetyClamp->click();
        EXPECT_TRUE(form->DeleteDestSRTButton->isEnabled());
        QTest::mouseClick(form->DeleteDestSRTButton, Qt::LeftButton);
        EXPECT_FALSE(form->DeleteDestSRTSafetyClamp->Checked());
        EXPECT_FALSE(form->DeleteDestSRTButton->isEnabled());
    }
    std::vector<std::string> StoredList() const
    {
        std::vector<std::string> names;
        Project->ReadList(keys::ScriptList, names);
        return names;
    }
    std::string path;
};

TEST_F(OutputFiles, EachKeystrokeChecksTheNameAndStoresItAsTheCurrentOutputFile)
{
    const struct {
        const char* typed;
        bool addable;
    } steps[] = {{"e", true}, {"ep", true}, {"ep/", false}, {"ep/1", false}};
    form->DestSRTNameEdit->clear();
    std::string typed;
    for (const auto& step : steps) {
        Type(form->DestSRTNameEdit, step.typed + typed.size());
        typed = step.typed;
        EXPECT_EQ(form->AddDestSRTButton->isEnabled(), step.addable) << typed;
        EXPECT_EQ(Project->ReadStr(keys::CurrentDestFile), typed);
    }
    form->DestSRTNameEdit->clear();
    QTest::keyClicks(form->DestSRTNameEdit, "x");
    QTest::keyClick(form->DestSRTNameEdit, Qt::Key_Backspace);
    EXPECT_FALSE(form->AddDestSRTButton->isEnabled());
    EXPECT_EQ(Project->ReadStr(keys::CurrentDestFile), "");
    // Kept in memory: the file has it at the store's next write.
    EXPECT_EQ(OnDisk(path).ReadStr(keys::CurrentDestFile), "ep01.srt");
}

TEST_F(OutputFiles, EnterAddsAValidNameOnly)
{
    for (const char* invalid : {"a/b", "", " a"}) {
        Retype(invalid);
        QTest::keyClick(form->DestSRTNameEdit, Qt::Key_Return);
    }
    EXPECT_EQ(form->ListBox1->Items(), std::vector<std::string>{"ep01.srt"});
    Retype("Серия 02");
    QTest::keyClick(form->DestSRTNameEdit, Qt::Key_Return);
    EXPECT_EQ(form->ListBox1->Items(), (std::vector<std::string>{"ep01.srt", "Серия 02.srt"}));
    // The new row is the current output file, named in the edit as listed.
    EXPECT_EQ(form->ListBox1->ItemIndex(), 1);
    EXPECT_EQ(form->DestSRTNameEdit->Text(), "Серия 02.srt");
    EXPECT_EQ(form->SegsPage->Caption(), "Сегменты файла Серия 02.srt");
    EXPECT_EQ(Project->ReadStr(keys::CurrentDestFile), "Серия 02.srt");
}

TEST_F(OutputFiles, AddForcesTheSrtExtensionAndSkipsAnAsciiCaseTwin)
{
    Add("EP01.SRT");
    Add("ep02.ass");
    Add("ep03");
    Add("серия.srt");
    Add("СЕРИЯ.srt"); // Cyrillic case is not folded: a second name
    Add("Ep02.srt");
    const std::vector<std::string> expected = {"ep01.srt", "ep02.srt", "ep03.srt", "серия.srt", "СЕРИЯ.srt"};
    EXPECT_EQ(form->ListBox1->Items(), expected);
    // The twin already listed becomes the current output file, in its listed letter case.
    EXPECT_EQ(form->ListBox1->ItemIndex(), 1);
    EXPECT_EQ(form->DestSRTNameEdit->Text(), "ep02.srt");
    EXPECT_EQ(Project->ReadStr(keys::CurrentDestFile), "ep02.srt");
    EXPECT_EQ(StoredList(), expected);
    // Neither command writes the file; the list reaches it at the store's next write.
    std::vector<std::string> onDisk;
    OnDisk(path).ReadList(keys::ScriptList, onDisk);
    EXPECT_EQ(onDisk, std::vector<std::string>{"ep01.srt"});
    form->FlushSegs();
    OnDisk(path).ReadList(keys::ScriptList, onDisk);
    EXPECT_EQ(onDisk, expected);
}

TEST_F(OutputFiles, DeleteLooksTheNameUpAsTypedAndDisarmsTheCatchEveryTime)
{
    Delete("ep01");
    EXPECT_EQ(form->ListBox1->Items(), std::vector<std::string>{"ep01.srt"});
    EXPECT_EQ(form->DestSRTNameEdit->Text(), "ep01");
    Delete("EP01.srt");
    EXPECT_EQ(form->ListBox1->Count(), 0);
    EXPECT_EQ(form->DestSRTNameEdit->Text(), "");
    EXPECT_EQ(form->SegsPage->Caption(), "Сегменты");
    // The list is stored empty, which the store holds as no key.
    EXPECT_EQ(Project->ToBytes().find("Script List"), std::string::npos);
}

TEST_F(OutputFiles, DeletingTheCurrentOutputFileLeavesNoRowSelected)
{
    Add("ep02");
    form->ListBox1->SetItemIndex(0);
    ASSERT_EQ(form->DestSRTNameEdit->Text(), "ep01.srt");
    Delete("ep01.srt");
    EXPECT_EQ(form->ListBox1->Items(), std::vector<std::string>{"ep02.srt"});
    // The list shows no current output file, as the emptied edit does: the neighbour was not
    // made current on the way (its segment list, empty, was never shown).
    EXPECT_EQ(form->ListBox1->ItemIndex(), -1);
    EXPECT_EQ(form->DestSRTNameEdit->Text(), "");
    EXPECT_EQ(Project->ReadStr(keys::CurrentDestFile), "");
    EXPECT_EQ(form->ListBox2->Count(), 1);
}

TEST_F(OutputFiles, DeleteThenAddBringsTheFormerSegmentsBack)
{
    const std::vector<std::string> segments = form->ListBox2->Items();
    ASSERT_EQ(segments.size(), 1u);
    Delete("ep01.srt");
    Add("ep02");
    Add("ep01.srt");
    EXPECT_EQ(form->ListBox1->Items(), (std::vector<std::string>{"ep02.srt", "ep01.srt"}));
    form->ListBox1->SetItemIndex(0);
    EXPECT_EQ(form->ListBox2->Count(), 0);
    form->ListBox1->SetItemIndex(1);
    EXPECT_EQ(form->ListBox2->Items(), segments);
    form->FlushSegs();
    EXPECT_EQ(OnDisk(path).ReadStr(keys::SegmentsPath("ep01.srt")), segments[0]);
}

TEST_F(OutputFiles, TheSafetyCatchEnablesDelete)
{
    EXPECT_FALSE(form->DeleteDestSRTButton->isEnabled());
    form->DeleteDestSRTSafetyClamp->click();
    EXPECT_TRUE(form->DeleteDestSRTButton->isEnabled());
    form->DeleteDestSRTSafetyClamp->click();
    EXPECT_FALSE(form->DeleteDestSRTButton->isEnabled());
}

TEST_F(OutputFiles, TheScenarioSettingsAreStoredAtTheNextWrite)
{
    form->Notebook1->SetPageIndex(2);
    form->MemoSSAHeader->setFocus();
    form->MemoSSAHeader->clear();
    QTest::keyClicks(form->MemoSSAHeader, "[Script Info]");
    QTest::keyClick(form->MemoSSAHeader, Qt::Key_Return);
    QTest::keyClicks(form->MemoSSAHeader, "Title: ep");
    EXPECT_EQ(Project->ReadStr(keys::SsaHeader), "[Script Info]{{/n}}Title: ep");
    form->Notebook1->SetPageIndex(1);
    QTest::mouseClick(form->CheckBox3, Qt::LeftButton);
    EXPECT_TRUE(form->CheckBox3->Checked());
    EXPECT_EQ(Project->ReadStr(keys::ClearSelections), "1");
    EXPECT_EQ(OnDisk(path).ReadStr(keys::ClearSelections), ""); // opening stored 0 after its flush
    form->FlushSegs();
    const TTeXtruct disk = OnDisk(path);
    EXPECT_EQ(disk.ReadStr(keys::ClearSelections), "1");
    EXPECT_EQ(disk.ReadStr(keys::SsaHeader), "[Script Info]{{/n}}Title: ep");
    // An emptied memo stores an empty value.
    form->MemoSSAHeader->clear();
    EXPECT_EQ(Project->ReadStr(keys::SsaHeader), "");
}

TEST_F(OutputFiles, ALineAddedAboveACp1251HeaderLineLeavesThatLinesBytes)
{
    // "Заголовок" in cp1251, as the events of an old script name the style.
    const std::string style = "Style: \xC7\xE0\xE3\xEE\xEB\xEE\xE2\xEE\xEA,Arial,20";
    const std::string header = Put("header.tlx", "[Rip]\nSSA Header=[V4 Styles]{{/n}}" + style + "\n");
    OpenScenario(header);
    form->Notebook1->SetPageIndex(2);
    form->MemoSSAHeader->setFocus();
    form->MemoSSAHeader->moveCursor(QTextCursor::Start);
    QTest::keyClicks(form->MemoSSAHeader, "[Script Info]");
    QTest::keyClick(form->MemoSSAHeader, Qt::Key_Return);
    const std::string stored = "[Script Info]{{/n}}[V4 Styles]{{/n}}" + style;
    EXPECT_EQ(Project->ReadStr(keys::SsaHeader), stored);
    form->FlushSegs();
    EXPECT_EQ(OnDisk(header).ReadStr(keys::SsaHeader), stored);
}

TEST_F(OutputFiles, HeaderLinesWithANoBreakSpaceOrALineSeparatorKeepTheirBytesWhenAnotherLineIsEdited)
{
    // cp1251 and UTF-8 no-break spaces, and the UTF-8 line and paragraph separators.
    int scenarios = 0;
    for (const std::string bytes : {"\xA0", "\xC2\xA0", "\xE2\x80\xA8", "\xE2\x80\xA9"}) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const std::string title = "Title: ep" + bytes + "01";
        // A scenario of its own: opening the next one writes the open one first.
        const std::string header = Put("header" + std::to_string(++scenarios) + ".tlx",
                                       "[Rip]\nSSA Header=[Script Info]{{/n}}" + title + "\n");
        OpenScenario(header);
        form->Notebook1->SetPageIndex(2);
        form->MemoSSAHeader->setFocus();
        form->MemoSSAHeader->moveCursor(QTextCursor::End);
        QTest::keyClick(form->MemoSSAHeader, Qt::Key_Return);
        QTest::keyClicks(form->MemoSSAHeader, "ScriptType: v4.00+");
        const std::string stored = "[Script Info]{{/n}}" + title + "{{/n}}ScriptType: v4.00+";
        EXPECT_EQ(Project->ReadStr(keys::SsaHeader), stored);
        form->FlushSegs();
        EXPECT_EQ(OnDisk(header).ReadStr(keys::SsaHeader), stored);
    }
}

} // namespace
} // namespace tl
