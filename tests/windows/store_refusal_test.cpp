// What the stores take and refuse through the developer window: a file that is no scenario is
// not opened and stays as it was, the scenario open before stays open, and a name with a line
// break is not stored, either way with one message; a name with outer blanks comes back.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ScenarioWorld.h"
#include "StartUpWorld.h"
#include "storage/Keys.h"
#include "windows/controls/Guard.h"

namespace tl {
namespace {

using test::ReadFile;
using test::SetMTime;

// Suffix that the developer window adds after the scenario's file name in its caption; the checks
// below compare the caption with "first.tlx" or "ep01_bd.tlx" plus this text.
const char kCaption[] = " - Tamberline, РЕЖИМ ДЕВЕЛОПЕРА";

// Builds the exact refusal text for a file that is no scenario, from the path and the reason. The
// checks compare it whole, so its wording must match the program's message character for
// character.
std::string NoScenario(const std::string& path, const std::string& why)
{
    return "Файл \"" + path + "\" - не сценарий: " + why + ". Файл не открыт и не изменён.";
}

// Builds the exact refusal text a store shows for text with a line break or control character;
// `file` is the refusing store's own file name, not the name being stored.
std::string Unstorable(const std::string& file, const std::string& text)
{
    return "Нельзя сохранить в файл \"" + file + "\" текст с переводом строки или управляющим символом: \"" +
           text + "\".";
}

// A file's bytes and modification time, to tell that nothing wrote it.
struct FileState {
    // Both the bytes and the time are kept, because a rewrite with the same bytes would still move
    // the time.
    std::string bytes;
    std::filesystem::file_time_type time;
    // The defaulted comparison needs both members equal, so either a changed byte or a touched
    // time makes the states differ.
    bool operator==(const FileState&) const = default;
};
// Reads the content and then the time; last_write_time without an error code throws if the path is
// missing, so the file must exist.
FileState StateOf(const std::string& path)
{
    return {ReadFile(path), std::filesystem::last_write_time(path)};
}

const std::string kSrt = "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n";

class StoreRefusal : public test::AuthorWorld {
protected:
    // Whether the last command showed exactly one error box, and that with `text`.
    void ExpectOneBox(int boxesBefore, const std::string& text)
    {
        // Exactly one more box: a second box, or none at all, fails here.
        EXPECT_EQ(ErrorBox::Count(), boxesBefore + 1);
        EXPECT_EQ(ErrorBox::LastMessage(), text);
    }
    // Goes through the clipboard so the widget gets the text as a user's paste; Ctrl+A first
    // selects what is there, so the paste replaces it instead of inserting.
    static void Paste(QWidget* into, const char* text)
    {
        QApplication::clipboard()->setText(QString::fromUtf8(text));
        into->setFocus();
        QTest::keyClick(into, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(into, Qt::Key_V, Qt::ControlModifier);
    }
};

TEST_F(StoreRefusal, AFileThatIsNoScenarioIsRefusedByBothMenuCommandsAndLeftAsItWas)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string why;
    };
    // Random bytes give no fixed reason, so their case has an empty `why` and only the start of
    // the message is checked.
    const Case cases[] = {
        {"a subtitle script", kSrt, "строка 1 стоит до первой секции"},
        {"an ASS script", "[Script Info]\r\n; made by hand\r\nTitle: ep01\r\n\r\n[Events]\r\n",
         "строка 3 не вида \"ключ=значение\""},
        {"a scenario saved as UTF-16", test::Utf16le("[Root]\r\nTabIndex=1\r\n"),
         "в строке 1 есть байт, которого не бывает в тексте"},
        {"random bytes", test::NoiseBytes(2048), ""},
    };
    // The scenario open before every case; each refusal must leave this one open, shown and
    // recorded as current.
    const std::string first = Put("first.tlx", "[Rip]\nScript List=a.srt\n");
    OpenScenario(first);
    // A snapshot of the configuration file, so each refusal can be shown to have written nothing
    // there.
    const std::string config = ReadFile(world.ConfigFile());
    int n = 0;
    for (const Case& c : cases) {
        // Each case runs through both the load and the new command; `n` grows on every run, so
        // each run gets a fresh file: case1.tlx to case8.tlx.
        for (QAction* command : {form->MenuItemProjectLoad, form->MenuItemNewProject}) {
            SCOPED_TRACE(std::string(c.name) + ", " + command->text().toStdString());
            const std::string path = Put("case" + std::to_string(++n) + ".tlx", c.bytes);
            // An old time, so any write to the file shows in its state.
            SetMTime(path, 1000000000);
            const FileState before = StateOf(path);
            const int boxes = ErrorBox::Count();
            // The box's answer is set ahead, so the modal box closes by itself and the trigger
            // returns.
            ErrorBox::SetNextAnswer(ErrorBox::Answer::Ok);
            FileDialogHook::SetNextAnswer(path);
            command->trigger();

            EXPECT_EQ(ErrorBox::Count(), boxes + 1);
            if (!c.why.empty())
                EXPECT_EQ(ErrorBox::LastMessage(), NoScenario(path, c.why));
            else
                EXPECT_EQ(ErrorBox::LastMessage().rfind("Файл \"" + path + "\" - не сценарий: ", 0), 0u)
                    << ErrorBox::LastMessage();
            // Compared with the state taken before the command; a read that writes back would
            // change the time.
            EXPECT_TRUE(StateOf(path) == before) << "the file was written";
            ASSERT_NE(Project, nullptr);
            EXPECT_EQ(Project->FileName(), first);
            EXPECT_FALSE(form->Panel1->isHidden());
            EXPECT_EQ(form->Caption(), "first.tlx" + std::string(kCaption));
            // The in-memory configuration still names the first scenario, and the next line shows
            // its file on disk is unchanged too.
            EXPECT_EQ(Cfg->ReadStr(keys::CurrentProject), first);
            EXPECT_EQ(ReadFile(world.ConfigFile()), config);
        }
    }

    // A new name still makes a new scenario.
    FileDialogHook::SetNextAnswer(world / "new.tlx");
    // After eight refusals, a name that does not exist yet still makes a new scenario, creates its
    // file and records it as current on disk.
    form->MenuItemNewProject->trigger();
    ASSERT_NE(Project, nullptr);
    EXPECT_EQ(Project->FileName(), world / "new.tlx");
    EXPECT_TRUE(std::filesystem::exists(world / "new.tlx"));
    EXPECT_EQ(ConfigOnDisk().ReadStr(keys::CurrentProject), world / "new.tlx");
}

// A slip of the open dialog onto a subtitle script: the example stays open as it was, its pages
// shown, and the menu still builds it.
TEST_F(StoreRefusal, ARefusedOpeningKeepsTheScenarioThatWasOpenAndBuildable)
{
    // The returned folder ends in a separator, since file names are appended to it directly.
    const std::string rip = test::CopyExamplesTo(world / "rip");
    const std::string example = rip + "ep01_bd.tlx";
    OpenScenario(example);
    ShowWindow();
    ASSERT_NE(Project, nullptr);
    // A raw pointer to the open scenario, so the check after the refusal can tell the same object
    // from a reopened copy.
    const TTeXtruct* open = Project.get();
    const int page = form->Notebook1->PageIndex();
    const std::vector<std::string> segments = form->ListBox2->Items();
    ASSERT_FALSE(segments.empty());
    const std::string script = rip + "ep01_tv.srt";
    // An old time, so the state taken next would show any write to the script.
    SetMTime(script, 1000000000);
    const FileState before = StateOf(script);

    const int boxes = ErrorBox::Count();
    ErrorBox::SetNextAnswer(ErrorBox::Answer::Ok);
    FileDialogHook::SetNextAnswer(script);
    form->MenuItemProjectLoad->trigger();

    ExpectOneBox(boxes, NoScenario(script, "строка 1 стоит до первой секции"));
    EXPECT_TRUE(StateOf(script) == before) << "the script was written";
    // Pointer identity: the refusal neither replaced nor reloaded the open scenario.
    ASSERT_EQ(Project.get(), open);
    EXPECT_EQ(Project->FileName(), example);
    EXPECT_TRUE(form->Panel1->isVisible());
    EXPECT_EQ(form->Caption(), "ep01_bd.tlx" + std::string(kCaption));
    EXPECT_EQ(form->Notebook1->PageIndex(), page);
    // The output list still holds only the example's own output.
    EXPECT_EQ(form->ListBox1->Items(), std::vector<std::string>{"ep01_bd.srt"});
    EXPECT_EQ(form->ListBox2->Items(), segments);
    EXPECT_EQ(Cfg->ReadStr(keys::CurrentProject), example);

    // Any message window that appears during the build is closed and counted in `seen`; resetting
    // `closer` stops that.
    Message seen;
    CloseMessagesInto(seen);
    form->MenuItemExecute->trigger();
    test::Pump();
    closer.reset();
    EXPECT_EQ(seen.count, 0) << seen.caption;
    // A build that went through leaves exactly the example's SSA output in its folder.
    EXPECT_EQ(test::ListFolder(rip + "ep01_bd"), std::vector<std::string>{"ep01_bd.ssa"});
}

TEST_F(StoreRefusal, ScenariosAsTheProgramAndWindowsEditorsWriteThemOpen)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> outputs;
    };
    // The cases cover a BOM with CR LF and blanks around "=", a quoted value next to a line with
    // an empty key, and an empty file. "a.srt/b.srt" gives two outputs, and the empty file gives
    // none.
    const Case cases[] = {
        {"the example scenario", ReadFile(TAMBERLINE_EXAMPLES_DIR "/ep01_bd.tlx"), {"ep01_bd.srt"}},
        {"CR LF, a BOM, blanks around =",
         "\xEF\xBB\xBF[Root]\r\nCurrentDestFile = a.srt\r\n\r\n[Rip]\r\nScript List = a.srt/b.srt\r\n", {"a.srt", "b.srt"}},
        {"a head comment and a stray line the store once wrote",
         "; made by hand\n[Rip]\n=stray line\nScript List=\"a.srt\"\n", {"a.srt"}},
        {"empty", "", {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Put("ok" + std::to_string(++n) + ".tlx", c.bytes);
        const int boxes = ErrorBox::Count();
        OpenScenario(path);
        // Opening an accepted file shows no box at all.
        EXPECT_EQ(ErrorBox::Count(), boxes);
        ASSERT_NE(Project, nullptr);
        EXPECT_EQ(Project->FileName(), path);
        EXPECT_EQ(form->ListBox1->Items(), c.outputs);
        EXPECT_EQ(ConfigOnDisk().ReadStr(keys::CurrentProject), path);
    }
}

TEST(StoreRefusalAtStartUp, TheLastScenarioIsRefusedWhenItIsNoLongerOne)
{
    test::StartUpWorld world;
    const std::string path = world / "ep.tlx";
    // The file named as the last scenario now holds a subtitle script, so the start-up opening
    // must refuse it.
    test::WriteFile(path, kSrt);
    SetMTime(path, 1000000000);
    const FileState before = StateOf(path);
    // Written before OpenConfigIn, so the start reads this configuration and takes `path` as the
    // last scenario.
    test::WriteFile(world.ConfigFile(), "[Root]\nDeveloperModeByDefault=1\nKillSrtTags=1\nCurrentProject=" + path + "\n");
    test::OpenConfigIn(world.Folder());
    const int boxes = ErrorBox::Count();
    ErrorBox::SetNextAnswer(ErrorBox::Answer::Ok);
    world.Start();

    EXPECT_EQ(ErrorBox::Count(), boxes + 1);
    EXPECT_EQ(ErrorBox::LastMessage(), NoScenario(path, "строка 1 стоит до первой секции"));
    EXPECT_TRUE(Form1->FActivated);
    // Nothing is open after the refusal, and the next checks show its panel hidden and the file
    // untouched.
    EXPECT_EQ(Project, nullptr);
    EXPECT_TRUE(Form1->Panel1->isHidden());
    EXPECT_TRUE(StateOf(path) == before) << "the file was written";
    // The refused name stays recorded as current; the refusal does not clear it.
    EXPECT_EQ(Cfg->ReadStr(keys::CurrentProject), path);
}

// Each writer of a name from the disk or the keyboard, with a line break in that name: the store
// that would hold it refuses it with one message, and that store and its file stay as they were.
TEST_F(StoreRefusal, ANameWithALineBreakIsRefusedByTheStoreThatWouldHoldIt)
{
    Put("ok.srt", kSrt);
    // Names and folders holding LF, each reached by one of the cases below.
    Put("a\nb.srt", kSrt);
    std::filesystem::create_directories(world / "ref\nx");
    std::filesystem::create_directories(world / "refs");
    std::filesystem::create_directories(world / "sc\nx");
    Put("ref\nx/ref.srt", kSrt);
    Put("refs/a\nb.srt", kSrt);
    Put("sc\nx/ep.tlx", "[Root]\nTabIndex=1\n");
    ShowWindow();

    // Which store is expected to refuse: the open scenario or the program's configuration.
    enum class Store { Scenario, Configuration };
    // The scenario open when the case acts.
    std::string scenario;
    struct Case {
        const char* name;
        std::function<void()> act;
        Store store;
        std::string refused;
        std::function<void()> after;
    };
    const Case cases[] = {
        {"a reference script in a folder whose name holds LF",
         [&] {
             // The configuration refuses the folder part with its final slash, not the whole file
             // name.
             FileDialogHook::SetNextAnswer(world / "ref\nx/ref.srt");
             form->LoadReferenceEngSub->click();
         },
         Store::Configuration, world / "ref\nx/",
         [&] {
             // Nothing was loaded as a reference after the refusal.
             EXPECT_EQ(form->RefSubCheckBox->Count(), 0);
             EXPECT_EQ(RefScript, nullptr);
         }},
        {"a reference script whose name holds LF",
         [&] {
             FileDialogHook::SetNextAnswer(world / "refs/a\nb.srt");
             form->LoadReferenceEngSub->click();
         },
         Store::Scenario, world / "refs/a\nb.srt",
         [&] { EXPECT_EQ(Project->ReadStr(keys::RefSubPath("out.srt")), ""); }},
        {"a ticked file whose name holds LF",
         [&] {
             // The file was put in the listed folder, so its row must exist.
             const int row = form->CheckListBox1->IndexOf("a\nb.srt");
             ASSERT_GE(row, 0);
             form->CheckListBox1->setFocus();
             form->CheckListBox1->setCurrentRow(row);
             // Space toggles the tick on the current row.
             QTest::keyClick(form->CheckListBox1, Qt::Key_Space);
         },
         Store::Scenario, "a\nb.srt",
         [&] {
             // The tick is taken back: the chooser offers what is stored, and the next tick works.
             EXPECT_FALSE(form->CheckListBox1->Checked(form->CheckListBox1->IndexOf("a\nb.srt")));
             // The chooser offers only what the scenario holds, so the refused name is absent.
             EXPECT_EQ(form->ComboBox1->Items(), std::vector<std::string>{"ok.srt"});
             const int boxes = ErrorBox::Count();
             // ok.srt starts ticked from SelectedSourcesList, so this Space unticks it. The
             // chooser then empties, and the stored list on disk becomes empty, with no box.
             form->CheckListBox1->setCurrentRow(form->CheckListBox1->IndexOf("ok.srt"));
             QTest::keyClick(form->CheckListBox1, Qt::Key_Space);
             EXPECT_EQ(ErrorBox::Count(), boxes);
             EXPECT_EQ(form->ComboBox1->Count(), 0);
             EXPECT_EQ(OnDisk(Project->FileName()).ReadStr(keys::SelectedSourcesList), "");
         }},
        {"a source name pasted into the chooser",
         [&] { Paste(form->ComboBox1->lineEdit(), "a\nb.srt"); },
         Store::Scenario, "a\nb.srt",
         [&] { EXPECT_EQ(Project->ReadStr(keys::ActiveSourcePath("out.srt")), "ok.srt"); }},
        {"an output name pasted into the name edit",
         [&] { Paste(form->DestSRTNameEdit, "a\nb.srt"); },
         Store::Scenario, "a\nb.srt",
         [&] { EXPECT_EQ(Project->ReadStr(keys::CurrentDestFile), "out.srt"); }},
        {"a scenario in a folder whose name holds LF",
         [&] {
             FileDialogHook::SetNextAnswer(world / "sc\nx/ep.tlx");
             form->MenuItemProjectLoad->trigger();
         },
         Store::Configuration, world / "sc\nx/ep.tlx",
         [&] {
             // The scenario open before the case stays open, and the scenario in the LF folder
             // keeps its bytes.
             ASSERT_NE(Project, nullptr);
             EXPECT_EQ(Project->FileName(), scenario);
             EXPECT_FALSE(form->Panel1->isHidden());
             EXPECT_EQ(ReadFile(world / "sc\nx/ep.tlx"), "[Root]\nTabIndex=1\n");
         }},
        {"a new scenario in such a folder",
         [&] {
             FileDialogHook::SetNextAnswer(world / "sc\nx/new.tlx");
             form->MenuItemNewProject->trigger();
         },
         Store::Configuration, world / "sc\nx/new.tlx",
         [&] {
             ASSERT_NE(Project, nullptr);
             EXPECT_EQ(Project->FileName(), scenario);
             // The refused new scenario's file is never created.
             EXPECT_FALSE(std::filesystem::exists(world / "sc\nx/new.tlx"));
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scenario for each case, with out.srt as output and destination and ok.srt as the
        // ticked and active source: the values each `after` expects unchanged.
        const std::string path = Put("ep" + std::to_string(++n) + ".tlx",
                                     "[Root]\nCurrentDestFile=out.srt\nSelectedSourcesList=ok.srt\n\n[Rip]\n"
                                     "Script List=out.srt\n\n[out.srt]\nActiveSource=ok.srt\n");
        OpenScenario(path);
        ASSERT_NE(Project, nullptr);
        scenario = path;
        // Flushed, so the configuration file on disk matches memory before its bytes are taken;
        // pending writes would otherwise differ from the snapshot.
        Cfg->Flush();
        TTeXtruct* store = c.store == Store::Scenario ? Project.get() : Cfg.get();
        const std::string file = store->FileName();
        // Both the in-memory sections and the file's bytes are kept, since a refusal must leave
        // both unchanged.
        const TIniSections memory = store->Sections();
        const std::string bytes = ReadFile(file);
        const int boxes = ErrorBox::Count();
        ErrorBox::SetNextAnswer(ErrorBox::Answer::Ok);
        c.act();

        // The message names the refusing store's own file.
        ExpectOneBox(boxes, Unstorable(file, c.refused));
        EXPECT_EQ(store->Sections(), memory);
        EXPECT_EQ(ReadFile(file), bytes);
        c.after();
    }
}

// " ep01.srt" and "ep01.srt" are two files: the one ticked is the one ticked after reopening.
TEST_F(StoreRefusal, ATickedNameWithALeadingBlankComesBackAsItWas)
{
    // Two files whose names differ only by a leading blank.
    Put(" ep01.srt", kSrt);
    Put("ep01.srt", kSrt);
    const std::string path = Put("ep.tlx", "[Root]\nTabIndex=0\n");
    OpenScenario(path);
    ShowWindow();
    Tick(form->CheckListBox1, " ep01.srt");
    // The stored selection keeps the leading blank.
    EXPECT_EQ(OnDisk(path).ReadStr(keys::SelectedSourcesList), " ep01.srt");

    // Reopening the same path reads the selection back from disk.
    OpenScenario(path);
    EXPECT_TRUE(form->CheckListBox1->Checked(form->CheckListBox1->IndexOf(" ep01.srt")));
    EXPECT_FALSE(form->CheckListBox1->Checked(form->CheckListBox1->IndexOf("ep01.srt")));
    EXPECT_EQ(form->ComboBox1->Items(), std::vector<std::string>{" ep01.srt"});
}

// A memo line never holds a break, so a header pasted with any line ends is stored as its lines.
TEST_F(StoreRefusal, AHeaderPastedWithLineBreaksIsStoredLineByLine)
{
    OpenScenario(Put("ep.tlx", "[Rip]\nScript List=out.srt\n"));
    ShowWindow();
    const int boxes = ErrorBox::Count();
    // The text has CR LF, a lone CR, LF and an empty line. "\n\n" yields the one empty line, and
    // the final LF adds none, which gives five lines.
    Paste(form->MemoSSAHeader, "[Script Info]\r\nTitle: a\rScriptType: v4.00\n\nPlayResX: 640\n");
    EXPECT_EQ(ErrorBox::Count(), boxes);
    const std::vector<std::string> lines = {"[Script Info]", "Title: a", "ScriptType: v4.00", "", "PlayResX: 640"};
    EXPECT_EQ(form->MemoSSAHeader->Lines(), lines);
    std::vector<std::string> stored;
    // The scenario holds the same five lines, none with a break in it.
    Project->ReadLines(keys::SsaHeader, stored);
    EXPECT_EQ(stored, lines);
}

} // namespace
} // namespace tl
