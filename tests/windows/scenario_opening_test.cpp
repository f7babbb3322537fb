// Opening scenarios in the developer window: the menu commands, the refills, the page guard
// and the output-file selection, each checked against the files on disk.
#include <QCoreApplication>
#include <QTimer>

#include <sys/mount.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "ScenarioWorld.h"
#include "scripts/Script.h"
#include "storage/Keys.h"
#include "support/Unprivileged.h"
#include "windows/controls/Guard.h"

namespace tl {
namespace {

using test::kFrom;
using test::ListFolder;
using test::ReadFile;
using test::SetMTime;

class ScenarioOpening : public test::ScenarioWorld {};

TEST_F(ScenarioOpening, ANewScenarioIsCreatedAndEveryControlIsEmpty)
{
    // A window that showed another scenario first, so each control has something to lose.
    form->CheckBox3->SetChecked(true);
    const std::string path = world / "new.tlx";
    FileDialogHook::SetNextAnswer(path);
    form->MenuItemNewProjectClick(nullptr);

    EXPECT_EQ(ListFolder(world.Dir()), (std::vector<std::string>{"Tamberline.cfg", "new.tlx"}));
    EXPECT_EQ(form->Caption(), "new.tlx - Tamberline, РЕЖИМ ДЕВЕЛОПЕРА");
    EXPECT_TRUE(form->Panel1->isVisibleTo(form.get()));
    EXPECT_EQ(form->ListBox1->Count(), 0);
    EXPECT_EQ(form->CheckListBox1->Count(), 0);
    EXPECT_EQ(form->DestSRTNameEdit->Text(), "");
    EXPECT_EQ(form->Notebook1->PageIndex(), 0);
    EXPECT_FALSE(form->CheckBox3->Checked());
    EXPECT_TRUE(form->MemoSSAHeader->Lines().empty());
    EXPECT_EQ(form->ComboBox1->Text(), "");
    EXPECT_EQ(form->ComboBox1->Count(), 0);
    EXPECT_EQ(form->SegsPage->Caption(), "Сегменты");
    // Filling the window flushed the store once: only the page it shows has reached the file.
    EXPECT_EQ(ReadFile(path), "[Root]\nTabIndex=0\n");
    EXPECT_EQ(ConfigOnDisk().ReadStr(keys::CurrentProject), path);
    // The scenario dialogs start in the folder the configuration names.
    EXPECT_EQ(FileDialogHook::LastShown().title, "Создать новый файл сценария");
}

TEST_F(ScenarioOpening, SourceFilesAreListedNewestFirstAndEqualTimesInDescendingNameOrder)
{
    const std::pair<const char*, long long> files[] = {
        {"a.srt", 1000}, {"z.srt", 1000}, {"b.ass", 2000}, {"c.ssa", 1500},
        {"X.SRT", 3000}, {"notes.txt", 4000}};
    for (const auto& [name, t] : files)
        SetMTime(Put(name, ""), t);
    // "SelectedSourcesList" names a file that is gone and one that is listed.
    const std::string path = Put("ep.tlx", "[Root]\nSelectedSourcesList=gone.srt/Z.SRT\n");
    OpenScenario(path);

    // Extensions in other letter case are subtitle files too.
    EXPECT_EQ(form->CheckListBox1->Items(),
              (std::vector<std::string>{"X.SRT", "b.ass", "c.ssa", "z.srt", "a.srt"}));
    // Ticked by the ASCII-case look-up, and the gone name dropped when the chooser is stored.
    EXPECT_TRUE(form->CheckListBox1->Checked(3));
    EXPECT_EQ(form->ComboBox1->Items(), std::vector<std::string>{"z.srt"});
    EXPECT_EQ(OnDisk(path).ReadStr(keys::SelectedSourcesList), "z.srt");
}

// The source file list under an author's keys.
class SourceTicks : public test::AuthorWorld {
protected:
    // The names ticked in the file list, in its order.
    std::vector<std::string> Ticked() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < form->CheckListBox1->Count(); ++i)
            if (form->CheckListBox1->Checked(i))
                names.push_back(form->CheckListBox1->Item(i));
        return names;
    }
    // Two files alike but for letter case; with `upperNewer` "EP01.srt" is listed first.
    void Twins(bool upperNewer)
    {
        SetMTime(Put("ep01.srt", ""), upperNewer ? 1000 : 2000);
        SetMTime(Put("EP01.srt", ""), upperNewer ? 2000 : 1000);
    }
};

TEST_F(SourceTicks, OfTwoFilesAlikeButForCaseEachIsTickedAndStoredAsItself)
{
    ShowWindow();
    for (const bool upperNewer : {true, false}) {
        SCOPED_TRACE(upperNewer);
        Twins(upperNewer);
        // A scenario of its own: opening the next one writes the open one first.
        const std::string path = Put(upperNewer ? "upper.tlx" : "lower.tlx", "[Root]\n");
        OpenScenario(path);
        TCheckListBox* files = form->CheckListBox1;
        ASSERT_EQ(files->Count(), 2);
        Tick(files, "EP01.srt");
        EXPECT_EQ(Ticked(), std::vector<std::string>{"EP01.srt"});
        EXPECT_EQ(form->ComboBox1->Items(), std::vector<std::string>{"EP01.srt"});
        EXPECT_EQ(OnDisk(path).ReadStr(keys::SelectedSourcesList), "EP01.srt");
        Tick(files, "ep01.srt");
        EXPECT_EQ(OnDisk(path).ReadStr(keys::SelectedSourcesList), "EP01.srt/ep01.srt");
        // The space bar again unticks the one it is on, and only its entry goes.
        files->setCurrentRow(files->IndexOf("EP01.srt"));
        QTest::keyClick(files, Qt::Key_Space);
        EXPECT_EQ(Ticked(), std::vector<std::string>{"ep01.srt"});
        EXPECT_EQ(OnDisk(path).ReadStr(keys::SelectedSourcesList), "ep01.srt");
    }
}

TEST_F(SourceTicks, OpeningKeepsTheTicksOfTwoFilesAlikeButForCaseAsStored)
{
    // Each case opens a scenario of its own: opening the next one writes the open one first.
    int scenarios = 0;
    for (const bool upperNewer : {true, false}) {
        const std::string both = upperNewer ? "EP01.srt/ep01.srt" : "ep01.srt/EP01.srt";
        struct Case {
            std::string stored;
            std::string ticked; // in the file list's order
        };
        const Case cases[] = {
            {"EP01.srt", "EP01.srt"},
            {"ep01.srt", "ep01.srt"},
            {"ep01.srt/EP01.srt", both},
            {"EP01.srt/ep01.srt", both},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.stored + (upperNewer ? ", EP01.srt newer" : ", ep01.srt newer"));
            Twins(upperNewer);
            const std::string path = Put("ep" + std::to_string(++scenarios) + ".tlx",
                                         "[Root]\nSelectedSourcesList=" + c.stored + "\n");
            OpenScenario(path);
            std::string ticked;
            for (const std::string& name : Ticked())
                ticked += (ticked.empty() ? "" : "/") + name;
            EXPECT_EQ(ticked, c.ticked);
            EXPECT_EQ(OnDisk(path).ReadStr(keys::SelectedSourcesList), c.ticked);
        }
    }
}

TEST_F(SourceTicks, ScriptsWithExtensionsInOtherLetterCaseAreListedAndKeepTheirTicks)
{
    SetMTime(Put("ep01_tv.SRT", "1\n00:00:01,000 --> 00:00:02,000\nHi\n\n"), 1000);
    SetMTime(Put("signs.Ass", ""), 2000);
    SetMTime(Put("op.SSA", ""), 3000);
    SetMTime(Put("notes.TXT", ""), 4000);
    const std::string path = Put("ep.tlx", "[Root]\nSelectedSourcesList=ep01_tv.SRT\nCurrentDestFile=out.srt\n"
                                           "[Rip]\nScript List=out.srt\n[out.srt]\nActiveSource=ep01_tv.SRT\n");
    OpenScenario(path);
    EXPECT_EQ(form->CheckListBox1->Items(), (std::vector<std::string>{"op.SSA", "signs.Ass", "ep01_tv.SRT"}));
    EXPECT_EQ(Ticked(), std::vector<std::string>{"ep01_tv.SRT"});
    EXPECT_EQ(OnDisk(path).ReadStr(keys::SelectedSourcesList), "ep01_tv.SRT");
    EXPECT_EQ(form->ComboBox1->Text(), "ep01_tv.SRT");
    EXPECT_EQ(form->CheckListBox2->Count(), 1);
}

TEST_F(ScenarioOpening, TheStoredPageIsShownOnlyWithASelectedOutputFile)
{
    struct Case {
        const char* name;
        const char* scenario;
        int page;
        const char* tabOnDisk;
    };
    const Case cases[] = {
        // The stored page 1 needs a selected output file; without one page 0 is shown and stored.
        {"no selection", "[Root]\nTabIndex=1\nCurrentDestFile=gone.srt\n[Rip]\nScript List=a.srt\n", 0, "0"},
        // Page 7 does not exist: the notebook keeps the page it showed (the form's page 1).
        {"page 7", "[Root]\nTabIndex=7\nCurrentDestFile=a.srt\n[Rip]\nScript List=a.srt\n", 1, "7"},
        {"page 2", "[Root]\nTabIndex=2\nCurrentDestFile=A.SRT\n[Rip]\nScript List=a.srt\n", 2, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        const std::string path = Put("ep.tlx", c.scenario);
        OpenScenario(path);
        EXPECT_EQ(form->Notebook1->PageIndex(), c.page);
        EXPECT_EQ(OnDisk(path).ReadStr(keys::TabIndex), c.tabOnDisk);
        FreeStore(Project);
    }
}

TEST_F(ScenarioOpening, ChoosingTheSegmentsPageWithoutAnOutputFileShowsTheFilesPage)
{
    const std::string path = Put("ep.tlx", "[Rip]\nScript List=a.srt\n");
    OpenScenario(path);
    form->Notebook1->SetPageIndex(2);
    EXPECT_EQ(Project->ReadInt(keys::TabIndex), 2);
    form->Notebook1->SetPageIndex(1);
    EXPECT_EQ(form->Notebook1->PageIndex(), 0);
    EXPECT_EQ(Project->ReadInt(keys::TabIndex), 0);
    // Stored in memory only, until the next write of the store.
    EXPECT_EQ(OnDisk(path).ReadStr(keys::TabIndex), "0");
    form->Notebook1->SetPageIndex(2);
    EXPECT_EQ(OnDisk(path).ReadStr(keys::TabIndex), "0");
}

TEST_F(ScenarioOpening, TheStoredSegmentIsSelectedOnlyWhenBelowTheSegmentCount)
{
    const std::string seg = "..00:00:09,000, -00:00:01,500, x1.25000" + kFrom + "a.srt";
    const std::string segments = "00:00:01,000" + seg + "/00:00:02,000" + seg + "/00:00:03,000" + seg;
    for (const int selected : {3, 2}) {
        SCOPED_TRACE(selected);
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        const std::string path = Put("ep.tlx", "[Root]\nCurrentDestFile=a.srt\n[Rip]\nScript List=a.srt\n"
                                               "a.srt=" + segments + "\n[a.srt]\nSelectedSeg=" +
                                                   std::to_string(selected) + "\n");
        OpenScenario(path);
        EXPECT_EQ(form->ListBox2->Count(), 3);
        if (selected == 3) {
            EXPECT_EQ(form->ListBox2->ItemIndex(), -1);
            EXPECT_EQ(form->T1Edit->Text(), "00:00:00,000");
            EXPECT_EQ(form->ScEdit->Text(), "x1.00000");
        } else {
            EXPECT_EQ(form->ListBox2->ItemIndex(), 2);
            EXPECT_EQ(form->T1Edit->Text(), "00:00:03,000");
            EXPECT_EQ(form->T2Edit->Text(), "00:00:09,000");
            EXPECT_EQ(form->ShEdit->Text(), "-00:00:01,500");
            EXPECT_EQ(form->ScEdit->Text(), "1.25000");
        }
        EXPECT_EQ(form->SegsPage->Caption(), "Сегменты файла a.srt");
        EXPECT_EQ(OnDisk(path).ReadStr(keys::SelectedSegPath("a.srt")), std::to_string(selected));
        FreeStore(Project);
    }
}

TEST_F(ScenarioOpening, AnOldFormatScenarioIsShownAndTheProgramEndsWhenTheCommandReturns)
{
    const std::string path = Put("old.tlx", "[Root]\nRips=tv\n[Rip]\nScript List=a.srt\n");
    Message seen;
    CloseMessagesInto(seen);
    bool commandReturned = false;
    QTimer::singleShot(0, [&] {
        OpenScenario(path);
        commandReturned = true;
    });
    // The loop of this test stands for the program's; a watchdog ends it when nothing else does
    // (long after the moment the test takes, also on a loaded machine).
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(60000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(commandReturned);

    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.caption, "Гомен насай... v_v");
    EXPECT_EQ(seen.lines,
              (std::vector<std::string>{
                  "Этот HVN файл создан Corbindale версии 0.91. При переходе к версии 0.92 формат "
                  "файла сценария изменился.", "", "",
                  "Чтобы можно было использовать этот сценарий, откройте его в текстовом "
                  "редакторе, замените строчку", "", "[Rip/<имя вашего рипа>]", "", "на", "", "[Rip]",
                  "", ", а также удалите строчку", "", "Rips=<список рипов>"}));
    EXPECT_EQ(form->Caption(), "old.tlx - Tamberline, РЕЖИМ ДЕВЕЛОПЕРА");
    EXPECT_EQ(form->ListBox1->Items(), std::vector<std::string>{"a.srt"});
    EXPECT_EQ(ConfigOnDisk().ReadStr(keys::CurrentProject), path);
}

TEST_F(ScenarioOpening, OpeningASecondScenarioWritesTheFirstBeforeTheSecondIsRead)
{
    const std::string first = Put("first.tlx", "[Rip]\nScript List=a.srt\n");
    OpenScenario(first);
    form->MemoSSAHeader->SetLines({"[Script Info]"});
    form->MemoSSAHeaderChange(nullptr);
    EXPECT_EQ(OnDisk(first).ReadStr(keys::SsaHeader), "");
    // The same file as the second scenario: what it reads is what the first one wrote.
    OpenScenario(first);
    EXPECT_EQ(form->MemoSSAHeader->Lines(), std::vector<std::string>{"[Script Info]"});

    form->MemoSSAHeader->SetLines({"[V4 Styles]"});
    form->MemoSSAHeaderChange(nullptr);
    OpenScenario(Put("second.tlx", ""));
    EXPECT_EQ(OnDisk(first).ReadStr(keys::SsaHeader), "[V4 Styles]");
    EXPECT_EQ(ConfigOnDisk().ReadStr(keys::CurrentProject), world / "second.tlx");
}

TEST_F(ScenarioOpening, AStoreThatCanNeitherBeReadNorCreatedKeepsTheOpenScenario)
{
    const std::string first = Put("first.tlx", "[Rip]\nScript List=a.srt\n");
    OpenScenario(first);
    form->Notebook1->SetPageIndex(2);
    const std::string missing = world / "no/such/folder/x.tlx";
    FileDialogHook::SetNextAnswer(missing);
    ErrorBox::SetNextAnswer(ErrorBox::Answer::Ok);
    const int boxes = ErrorBox::Count();
    form->MenuItemNewProject->trigger();

    EXPECT_EQ(ErrorBox::Count(), boxes + 1);
    EXPECT_EQ(ErrorBox::LastMessage(), "Unable to create file \"" + missing + "\".");
    ASSERT_NE(Project, nullptr);
    EXPECT_EQ(Project->FileName(), first);
    EXPECT_FALSE(form->Panel1->isHidden());
    EXPECT_EQ(form->Caption(), "first.tlx - Tamberline, РЕЖИМ ДЕВЕЛОПЕРА");
    EXPECT_EQ(ConfigOnDisk().ReadStr(keys::CurrentProject), first);
    // The first store was written before the failed open, and stays open.
    EXPECT_EQ(OnDisk(first).ReadStr(keys::TabIndex), "2");
}

// A scenario that opens but cannot be written is refused as one that cannot be opened; the one
// open before stays open.
class UnwritableScenario : public test::ScenarioWorld {
protected:
    void SetUp() override
    {
        ScenarioWorld::SetUp();
        first = Put("first.tlx", "[Rip]\nScript List=a.srt\n");
        OpenScenario(first);
    }
    // Opens `path` through the menu and gives what the failure state lacks, or "".
    std::string OpenAndCheckFailure(const std::string& path)
    {
        const std::string bytes = ReadFile(path);
        const int boxes = ErrorBox::Count();
        ErrorBox::SetNextAnswer(ErrorBox::Answer::Ok);
        FileDialogHook::SetNextAnswer(path);
        form->MenuItemProjectLoad->trigger();
        std::string problems;
        const auto expect = [&problems](bool ok, const std::string& what) {
            if (!ok)
                problems += what + "; ";
        };
        expect(ErrorBox::Count() == boxes + 1, "not one message but " + std::to_string(ErrorBox::Count() - boxes));
        expect(ErrorBox::LastMessage() == "Unable to create file \"" + path + "\".", "message " + ErrorBox::LastMessage());
        expect(Project != nullptr && Project->FileName() == first, "the first scenario is no longer open");
        expect(!form->Panel1->isHidden(), "the controls are hidden");
        expect(form->Caption() == "first.tlx - Tamberline, РЕЖИМ ДЕВЕЛОПЕРА", "caption " + form->Caption());
        expect(Cfg->ReadStr(keys::CurrentProject) == first && ConfigOnDisk().ReadStr(keys::CurrentProject) == first,
               "the configuration names another scenario");
        expect(ReadFile(path) == bytes, "the file changed");
        return problems;
    }
    std::string first;
};

TEST_F(UnwritableScenario, AReadOnlyFileIsNotOpened)
{
    std::filesystem::create_directory(world / "ro");
    const std::string path = Put("ro/ep.tlx", "[Root]\n  TabIndex = 1\n[Rip]\nScript List=ep.srt\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    std::filesystem::permissions(world / "ro", std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                                   std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    // The rest of the world stays the checking user's to write.
    for (const std::string& own : {world.Folder().Path(), world.ConfigFile(), first})
        ASSERT_TRUE(test::HandToUnprivileged(own));
    const std::optional<std::string> problems = test::RunUnprivileged([&] { return OpenAndCheckFailure(path); });
    if (!problems)
        GTEST_SKIP() << "running as root, and root's rights could not be dropped";
    EXPECT_EQ(*problems, "");
}

TEST_F(UnwritableScenario, AFileOnAFullFileSystemIsNotOpened)
{
    const std::string mountPoint = world / "full";
    std::filesystem::create_directory(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here (it takes root)";
    const std::unique_ptr<const char, void (*)(const char*)> unmount(mountPoint.c_str(),
                                                                      [](const char* p) { ::umount2(p, MNT_DETACH); });
    const std::string path = Put("full/ep.tlx", "[Root]\n  TabIndex = 1\n");
    {
        std::FILE* filler = std::fopen((mountPoint + "/filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }
    EXPECT_EQ(OpenAndCheckFailure(path), "");
}

TEST_F(ScenarioOpening, PrepareOpensTheLastScenarioOnlyWhenItExists)
{
    Cfg->WriteStr(keys::LastUsedDir, world.Dir());
    Cfg->WriteStr(keys::CurrentProject, world / "gone.tlx");
    form->Prepare();
    EXPECT_EQ(Project, nullptr);
    EXPECT_TRUE(form->Panel1->isHidden());
    EXPECT_EQ(ListFolder(world.Dir()), std::vector<std::string>{"Tamberline.cfg"});
    EXPECT_EQ(form->OpenDialogProject.InitialDir, world.Dir());
    EXPECT_EQ(form->SaveNewProjectDialog.InitialDir, world.Dir());

    // The user window's choice wins over the configuration's.
    const std::string chosen = Put("chosen.tlx", "");
    ProjectFileName = chosen;
    form->Prepare();
    ASSERT_NE(Project, nullptr);
    EXPECT_EQ(Project->FileName(), chosen);
    EXPECT_EQ(ConfigOnDisk().ReadStr(keys::CurrentProject), chosen);
}

// On Linux ":" and "\\" are bytes of a name: every folder part ends at the last "/".
TEST_F(ScenarioOpening, NamesWithAColonOrABackslashAreTakenWhole)
{
    const std::string one = "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n";
    const std::string two = one + "2\n00:00:03,000 --> 00:00:04,000\nTwo\n";
    SetMTime(Put("Re:Zero - 01.srt", one), 2000);
    SetMTime(Put("back\\slash.srt", two), 1000);
    const std::string path =
        Put("Re:Zero 01.tlx", "[Root]\nCurrentDestFile=out.srt\nSelectedSourcesList=back\\slash.srt\n"
                              "[Rip]\nScript List=out.srt\n[out.srt]\nActiveSource=Re:Zero - 01.srt\n");
    OpenScenario(path);

    EXPECT_EQ(form->Caption(), "Re:Zero 01.tlx - Tamberline, РЕЖИМ ДЕВЕЛОПЕРА");
    EXPECT_EQ(form->CheckListBox1->Items(), (std::vector<std::string>{"Re:Zero - 01.srt", "back\\slash.srt"}));
    EXPECT_TRUE(form->CheckListBox1->Checked(1));
    // The stored active source is loaded from the scenario's own folder.
    ASSERT_NE(SrcScript, nullptr);
    EXPECT_EQ(SrcScript->FFileName, world / "Re:Zero - 01.srt");
    EXPECT_EQ(form->CheckListBox2->Count(), 1);

    const int entry = form->ComboBox1->IndexOf("back\\slash.srt");
    ASSERT_GE(entry, 0);
    form->ComboBox1->SetItemIndex(entry);
    form->ComboBox1Change(nullptr);
    ASSERT_NE(SrcScript, nullptr);
    EXPECT_EQ(SrcScript->FFileName, world / "back\\slash.srt");
    EXPECT_EQ(form->CheckListBox2->Count(), 2);
    EXPECT_EQ(Project->ReadStr(keys::ActiveSourcePath("out.srt")), "back\\slash.srt");

    // The reference's folder is stored whole, and the next dialog starts in it.
    std::filesystem::create_directory(world / "refs: 1\\tv");
    const std::string reference = Put("refs: 1\\tv/Re:Zero.srt", one);
    FileDialogHook::SetNextAnswer(reference);
    form->LoadReferenceEngSub->click();
    EXPECT_EQ(form->RefSubCheckBox->Count(), 1);
    Cfg->Flush();
    EXPECT_EQ(ConfigOnDisk().ReadStr(keys::LastSrtDir), world / "refs: 1\\tv/");
    FileDialogHook::SetNextAnswer(std::nullopt);
    form->LoadReferenceEngSub->click();
    EXPECT_EQ(FileDialogHook::LastShown().initialDir, world / "refs: 1\\tv/");
}

TEST_F(ScenarioOpening, SelectingAnOutputFileMakesItTheCurrentOne)
{
    const std::string path = Put("ep.tlx", "[Root]\nCurrentDestFile=a.srt\n[Rip]\nScript List=a.srt/b.srt\n"
                                           "b.srt=00:00:01,000..00:00:02,000, +00:00:00,000, x1.00000" +
                                               kFrom + "s.srt\n");
    OpenScenario(path);
    EXPECT_EQ(form->ListBox1->ItemIndex(), 0);
    EXPECT_EQ(form->DestSRTNameEdit->Text(), "a.srt");
    form->ListBox1->SetItemIndex(1);
    EXPECT_EQ(form->DestSRTNameEdit->Text(), "b.srt");
    EXPECT_EQ(form->SegsPage->Caption(), "Сегменты файла b.srt");
    EXPECT_EQ(form->ListBox2->Count(), 1);
    EXPECT_EQ(Project->ReadStr(keys::CurrentDestFile), "b.srt");
    EXPECT_EQ(OnDisk(path).ReadStr(keys::CurrentDestFile), "a.srt");
    // No selection empties the name, and so the current output file.
    form->ListBox1->SetItemIndex(-1);
    EXPECT_EQ(form->DestSRTNameEdit->Text(), "");
    EXPECT_EQ(Project->ReadStr(keys::CurrentDestFile), "");
    EXPECT_EQ(form->ListBox2->Count(), 1);
}

} // namespace
} // namespace tl
