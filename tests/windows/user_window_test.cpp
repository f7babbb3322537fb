// The user window: its form, the scenario list, the folder dialog, "Собрать" and the switch to
// developer mode. The ways of ending that leave the process are in program_test.cpp.
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "StartUpWorld.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "windows/MessageWindow.h"
#include "windows/controls/Dialogs.h"
#include "windows/controls/Guard.h"
#include "windows/controls/Layout.h"

namespace tl {
namespace {

// A file's time far in the past, so that any rewrite shows.
constexpr long long kLongAgo = 1000000000;

// The message's LF CR breaks show as an empty line between its lines.
const std::vector<std::string> kNothingToBuild{
    "Чего собирать-то?..", "", "Выбери сначала папку,", "", "в которой лежат субтитры", "",
    "и хотя бы один файл сценария."};

class UserWindow : public ::testing::Test {
protected:
    // A folder of three scenarios, oldest first: "old", "Middle", "new".
    std::string ThreeScenarios()
    {
        const std::string dir = world / "three/";
        std::filesystem::create_directory(dir);
        const char* names[] = {"new.tlx", "Middle.tlx", "old.tlx"};
        long time = 2000000000;
        for (const char* name : names) {
            test::WriteFile(dir + name, "[Rip]\n");
            test::SetMTime(dir + name, time);
            time -= 1000;
        }
        return dir;
    }
    // Presses "Собрать" and answers the message it brings; returns the message's caption and lines.
    std::pair<std::string, std::vector<std::string>> BuildAndReadMessage()
    {
        std::pair<std::string, std::vector<std::string>> seen;
        test::WhenMessageShows([&seen] {
            seen = {Form2->Caption(), Form2->Memo1->Lines()};
            Form2->BitBtn1->click();
        });
        QTest::mouseClick(Form4->Button1, Qt::LeftButton);
        test::Pump();
        return seen;
    }

    // Presses "Собрать" where it must refuse in the error box, answered OK, before any build.
    // No message may come; one that does is closed and counted.
    int PressSobratAnsweringItsBox()
    {
        int messages = 0;
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&messages] {
            if (Form2 == nullptr)
                return;
            ++messages;
            Form2->BitBtn1->Click();
        });
        closer.start();
        ErrorBox::SetNextAnswer(ErrorBox::Answer::Ok);
        QTest::mouseClick(Form4->Button1, Qt::LeftButton);
        test::Pump();
        return messages;
    }

    test::StartUpWorld world;
};

TEST_F(UserWindow, TheFormIsTheResourcesOwn)
{
    world.Start();
    ASSERT_NE(Form4, nullptr);
    TForm4& f = *Form4;
    EXPECT_EQ(f.Caption(), "Tamberline - БЕТА 0.98 (теперь с поддержкой SSA)");
    EXPECT_EQ(f.size(), QSize(400, 207));
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_FALSE(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(f.Panel1->BevelOuter(), TBevelCut::bvLowered);
    EXPECT_EQ(f.Panel1->BevelInner(), TBevelCut::bvLowered);
    EXPECT_EQ(f.Panel2->BevelInner(), TBevelCut::bvRaised);
    EXPECT_TRUE(f.Label1->wordWrap());
    EXPECT_EQ(f.Label1->alignment(), Qt::AlignCenter);
    EXPECT_EQ(f.Button1->Caption(), "Собрать");
    EXPECT_EQ(f.Button2->Caption(), "Режим девелопера >>");
    EXPECT_EQ(f.Button3->Caption(), "Выбрать папку с сабами...");
    EXPECT_EQ(f.CheckBoxPureSrtOutput->Caption(), "Преобразовывать в чистый SRT, без всякого форматирования.");
    EXPECT_FALSE(f.CheckBoxPureSrtOutput->Checked());
    EXPECT_TRUE(f.ComboBox1->isEditable());
    EXPECT_EQ(f.ComboBox1->completer(), nullptr);

    struct Place {
        QWidget* control;
        QRect rect;
    };
    const Place places[] = {
        {f.Panel1, {8, 8, 385, 188}},      {f.Panel2, {8, 16, 368, 160}},
        {f.Label1, {8, 9, 344, 40}},       {f.ComboBox1, {11, 72, 269, 21}},
        {f.Button1, {291, 71, 64, 22}},    {f.Button2, {232, 136, 123, 17}},
        {f.Button3, {32, 120, 144, 22}},   {f.CheckBoxPureSrtOutput, {11, 96, 347, 13}},
    };
    for (const Place& p : places)
        EXPECT_EQ(QRect(Left(p.control), Top(p.control), Width(p.control), Height(p.control)), p.rect)
            << p.control->objectName().toStdString();

    // The combo box has the focus at start; Tab goes through the buttons to the check box.
    EXPECT_TRUE(f.ComboBox1->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    const std::vector<QWidget*> chain = test::FocusChain(f.ComboBox1, 5);
    const std::vector<QWidget*> order{f.ComboBox1, f.Button1, f.Button2, f.Button3, f.CheckBoxPureSrtOutput};
    EXPECT_EQ(chain, order);

    EXPECT_EQ(f.SelectDirectoryDialog1.Title,
              "Выберите папку с субтитрами, в которой есть хотя бы один скрипт ретайминга TLX");
    EXPECT_EQ(f.SelectDirectoryDialog1.Options, unsigned(ofFileMustExist | ofEnableSizing | ofViewDetail));
    EXPECT_EQ(f.windowIcon().pixmap(32).toImage(), QApplication::windowIcon().pixmap(32).toImage());
}

TEST_F(UserWindow, WithoutAFolderTheListStaysEmptyAndSobratAsksWhatToBuild)
{
    world.Start();
    ASSERT_NE(Form4, nullptr);
    EXPECT_EQ(Form4->ComboBox1->Count(), 0);
    EXPECT_EQ(Form4->ComboBox1->Text(), "( не выбран )");
    EXPECT_EQ(ProjectFileName, "");
    const auto [caption, text] = BuildAndReadMessage();
    EXPECT_EQ(caption, "Ась?..");
    EXPECT_EQ(text, kNothingToBuild);
    EXPECT_EQ(Project, nullptr);
    EXPECT_TRUE(Form4->isVisible());
}

TEST_F(UserWindow, AScenarioWithAnExtensionInOtherLetterCaseIsListedChosenAndBuilt)
{
    const std::string rip = world.CopyExamples();
    test::SetMTime(rip + "ep01_bd.tlx", kLongAgo);
    // Its source is missing, so its build fails naming that source, and the window stays.
    const std::string scenario = ReplaceAll(test::ReadFile(rip + "ep01_bd.tlx"), "ep01_tv.srt", "ep02_tv.srt");
    test::WriteFile(rip + "EP02.TLX", scenario);
    for (const char* argument : {"EP02.TLX", "ep02.tlx"}) {
        SCOPED_TRACE(argument);
        world.Start(rip + argument);
        ASSERT_NE(Form4, nullptr);
        ASSERT_EQ(Form4->ComboBox1->Items(), (std::vector<std::string>{"ep01_bd", "EP02"}));
        EXPECT_EQ(Form4->ComboBox1->Text(), "EP02");
        EXPECT_EQ(ProjectFileName, rip + "EP02.TLX");
        const auto [caption, lines] = BuildAndReadMessage();
        EXPECT_EQ(caption, "СБОРКА ПРЕРВАНА!");
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].find("ep02_tv.srt"), std::string::npos) << lines[0];
        // Nothing was made for another name: no empty "EP02.tlx", no output of ep01_bd.
        EXPECT_FALSE(std::filesystem::exists(rip + "EP02.tlx"));
        EXPECT_FALSE(std::filesystem::exists(rip + "ep01_bd"));
        EXPECT_EQ(test::ReadFile(rip + "EP02.TLX"), scenario);
        // The other scenario keeps its own extension.
        Form4->ComboBox1->activated(0);
        EXPECT_EQ(ProjectFileName, rip + "ep01_bd.tlx");
        DestroyTopLevelWindows();
    }
}

TEST_F(UserWindow, TheArgumentsScenarioIsChosenElseTheOldest)
{
    const std::string dir = ThreeScenarios();
    struct Case {
        std::string argument;
        std::string chosen;
    };
    const Case cases[] = {
        {dir + "Middle.tlx", "Middle"},
        // Names compare ignoring ASCII case; the listed spelling is what is chosen.
        {dir + "MIDDLE.tlx", "Middle"},
        {dir + "missing.tlx", "old"},
        {dir + "new.srt", "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        world.Start(c.argument);
        ASSERT_NE(Form4, nullptr);
        EXPECT_EQ(Form4->ComboBox1->Items(), (std::vector<std::string>{"old", "Middle", "new"}));
        EXPECT_EQ(Form4->ComboBox1->Text(), c.chosen);
        EXPECT_EQ(ProjectFileName, dir + c.chosen + ".tlx");
        DestroyTopLevelWindows();
    }
}

TEST_F(UserWindow, OfTwoScenariosAlikeButForCaseTheOneNamedIsChosen)
{
    const std::string dir = world / "twins/";
    std::filesystem::create_directory(dir);
    test::WriteFile(dir + "ep01.tlx", "[Rip]\n");
    test::SetMTime(dir + "ep01.tlx", 2000000000);
    test::WriteFile(dir + "EP01.tlx", "[Rip]\n");
    test::SetMTime(dir + "EP01.tlx", 2000001000);
    for (const std::string named : {"ep01", "EP01"}) {
        SCOPED_TRACE(named);
        const std::string other = named == "ep01" ? "EP01" : "ep01";
        world.Start(dir + named + ".tlx");
        ASSERT_NE(Form4, nullptr);
        ASSERT_EQ(Form4->ComboBox1->Items(), (std::vector<std::string>{"ep01", "EP01"}));
        EXPECT_EQ(Form4->ComboBox1->Text(), named);
        EXPECT_EQ(ProjectFileName, dir + named + ".tlx");
        // A pick from the list chooses the one picked.
        Form4->ComboBox1->activated(named == "ep01" ? 1 : 0);
        EXPECT_EQ(ProjectFileName, dir + other + ".tlx");
        DestroyTopLevelWindows();
    }
}

// x.tlx (older) and x.TLX (newer), as an archive that went through Windows and Linux holds
// them: each takes its first segment from a source of its own name, so a build that fails on a
// missing one tells which file it read.
std::string ExtensionTwins(const test::StartUpWorld& world, const std::string& olderSource,
                           const std::string& newerSource)
{
    const std::string rip = world.CopyExamples("twins");
    const std::string scenario = test::ReadFile(rip + "ep01_bd.tlx");
    std::filesystem::remove(rip + "ep01_bd.tlx");
    test::WriteFile(rip + "x.tlx", ReplaceAll(scenario, "ep01_tv.srt", olderSource));
    test::SetMTime(rip + "x.tlx", kLongAgo);
    test::WriteFile(rip + "x.TLX", ReplaceAll(scenario, "ep01_tv.srt", newerSource));
    return rip;
}

TEST_F(UserWindow, NamesThatWouldShowTwiceAreShownWithTheirExtension)
{
    struct Case {
        const char* folder;
        std::vector<std::string> files; // oldest first
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"twins", {"x.tlx", "y.tlx", "x.TLX"}, {"x.tlx", "y", "x.TLX"}},
        {"three", {"x.Tlx", "x.tlx", "x.TLX"}, {"x.Tlx", "x.tlx", "x.TLX"}},
        // Names alike but for the case of the name itself already tell the files apart.
        {"names", {"ep01.tlx", "EP01.TLX"}, {"ep01", "EP01"}},
        // A name with its extension may be the name another shows without one.
        {"longer", {"x.tlx.tlx", "x.tlx", "x.TLX"}, {"x.tlx.tlx", "x.tlx", "x.TLX"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string dir = world / (std::string(c.folder) + "/");
        std::filesystem::create_directory(dir);
        long long time = kLongAgo;
        for (const std::string& file : c.files) {
            test::WriteFile(dir + file, "[Rip]\n");
            test::SetMTime(dir + file, time += 1000);
        }
        world.Start(dir + "none.tlx");
        ASSERT_NE(Form4, nullptr);
        EXPECT_EQ(Form4->ComboBox1->Items(), c.shown);
        // Each entry, picked, chooses its own file.
        for (int i = 0; i < Form4->ComboBox1->Count(); ++i) {
            Form4->ComboBox1->activated(i);
            EXPECT_EQ(Form4->ComboBox1->ItemIndex(), i);
            EXPECT_EQ(ProjectFileName, dir + c.files[static_cast<size_t>(i)]);
        }
        DestroyTopLevelWindows();
    }
}

TEST_F(UserWindow, OfExtensionTwinsTheFileNamedIsChosenAndBuilt)
{
    const std::string rip = ExtensionTwins(world, "older.srt", "newer.srt");
    struct Case {
        const char* argument;
        const char* chosen;
        const char* source;
    };
    const Case cases[] = {
        {"x.TLX", "x.TLX", "newer.srt"},
        {"x.tlx", "x.tlx", "older.srt"},
        // Neither spelt so: the name's rule, which finds the older first.
        {"X.TLX", "x.tlx", "older.srt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        world.Start(rip + c.argument);
        ASSERT_NE(Form4, nullptr);
        ASSERT_EQ(Form4->ComboBox1->Items(), (std::vector<std::string>{"x.tlx", "x.TLX"}));
        EXPECT_EQ(Form4->ComboBox1->Text(), c.chosen);
        EXPECT_EQ(ProjectFileName, rip + c.chosen);
        const auto [caption, lines] = BuildAndReadMessage();
        EXPECT_EQ(caption, "СБОРКА ПРЕРВАНА!");
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].find(c.source), std::string::npos) << lines[0];
        DestroyTopLevelWindows();
    }
}

TEST_F(UserWindow, EachExtensionTwinPickedBuildsItsOwnFile)
{
    const std::string rip = ExtensionTwins(world, "older.srt", "newer.srt");
    const std::string older = test::ReadFile(rip + "x.tlx");
    const std::string newer = test::ReadFile(rip + "x.TLX");
    world.Start(rip + "x.tlx");
    ASSERT_NE(Form4, nullptr);
    const char* sources[] = {"older.srt", "newer.srt"};
    for (const int pick : {1, 0, 1}) {
        SCOPED_TRACE(pick);
        Form4->ComboBox1->activated(pick);
        const auto [caption, lines] = BuildAndReadMessage();
        EXPECT_EQ(caption, "СБОРКА ПРЕРВАНА!");
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].find(sources[pick]), std::string::npos) << lines[0];
    }
    // The failed builds left both files as they were.
    EXPECT_EQ(test::ReadFile(rip + "x.tlx"), older);
    EXPECT_EQ(test::ReadFile(rip + "x.TLX"), newer);
}

TEST_F(UserWindow, DeveloperModeOpensTheExtensionTwinChosen)
{
    const std::string rip = ExtensionTwins(world, "ep01_tv.srt", "ep01_tv.srt");
    struct Case {
        const char* argument;
        int pick; // -1: none
        const char* opened;
    };
    const Case cases[] = {{"x.TLX", -1, "x.TLX"}, {"x.tlx", 1, "x.TLX"}, {"x.TLX", 0, "x.tlx"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.argument) + " " + std::to_string(c.pick));
        world.Start(rip + c.argument);
        ASSERT_NE(Form4, nullptr);
        if (c.pick != -1)
            Form4->ComboBox1->activated(c.pick);
        QTest::mouseClick(Form4->Button2, Qt::LeftButton);
        test::Pump();
        ASSERT_NE(Project, nullptr);
        EXPECT_EQ(Project->FileName(), rip + c.opened);
        EXPECT_EQ(Form1->Caption(), std::string(c.opened) + " - Tamberline, РЕЖИМ ДЕВЕЛОПЕРА");
        Project.reset();
        ProjectFileName.clear();
        DestroyTopLevelWindows();
    }
}

TEST_F(UserWindow, TheFolderDialogSetsTheListedFolderWithItsFinalSlash)
{
    const std::string three = ThreeScenarios();
    const std::string rip = world.CopyExamples();
    world.Start(three + "ep01_bd.tlx");
    ASSERT_NE(Form4, nullptr);
    EXPECT_EQ(Form4->ComboBox1->Text(), "old");

    // The dialog opens on the listed folder.
    FileDialogHook::SetNextAnswer(rip.substr(0, rip.size() - 1));
    QTest::mouseClick(Form4->Button3, Qt::LeftButton);
    EXPECT_EQ(FileDialogHook::LastShown().initialDir, three);
    EXPECT_EQ(FileDialogHook::LastShown().title, Form4->SelectDirectoryDialog1.Title);
    EXPECT_EQ(ParamDir, rip);
    // The argument's name is chosen in the new folder too.
    EXPECT_EQ(Form4->ComboBox1->Items(), std::vector<std::string>{"ep01_bd"});
    EXPECT_EQ(ProjectFileName, rip + "ep01_bd.tlx");

    FileDialogHook::SetNextAnswer(three);
    QTest::mouseClick(Form4->Button3, Qt::LeftButton);
    EXPECT_EQ(ParamDir, three);
    EXPECT_EQ(ProjectFileName, three + "old.tlx");

    // Cancelled, or a folder that does not exist: nothing changes.
    FileDialogHook::SetNextAnswer(std::nullopt);
    QTest::mouseClick(Form4->Button3, Qt::LeftButton);
    FileDialogHook::SetNextAnswer(world / "nowhere");
    QTest::mouseClick(Form4->Button3, Qt::LeftButton);
    EXPECT_EQ(ParamDir, three);
    EXPECT_EQ(ProjectFileName, three + "old.tlx");
}

TEST_F(UserWindow, TypingAndPickingSetTheChosenScenarioInItsListedCase)
{
    const std::string dir = ThreeScenarios();
    world.Start(dir + "old.tlx");
    ASSERT_NE(Form4, nullptr);
    QLineEdit* edit = Form4->ComboBox1->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, "MIDDLE");
    EXPECT_EQ(Form4->ComboBox1->ItemIndex(), 1);
    EXPECT_EQ(ProjectFileName, dir + "Middle.tlx");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(ProjectFileName, "");
    EXPECT_EQ(BuildAndReadMessage().first, "Ась?..");

    Form4->ComboBox1->activated(2);
    EXPECT_EQ(ProjectFileName, dir + "new.tlx");
}

TEST_F(UserWindow, AFailedBuildKeepsTheWindowAndFreesTheScenario)
{
    const std::string rip = world.CopyExamples();
    std::filesystem::remove(rip + "ep01_tv.srt");
    world.Start(rip + "ep01_bd.tlx");
    ASSERT_NE(Form4, nullptr);
    // Typed in other letter case, the listed scenario is the one built.
    QLineEdit* edit = Form4->ComboBox1->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, "EP01_BD");
    const std::string before = test::ReadFile(rip + "ep01_bd.tlx");
    test::SetMTime(rip + "ep01_bd.tlx", kLongAgo);
    const auto time = std::filesystem::last_write_time(rip + "ep01_bd.tlx");
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        const auto [caption, lines] = BuildAndReadMessage();
        EXPECT_EQ(caption, "СБОРКА ПРЕРВАНА!");
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].find("ep01_tv.srt"), std::string::npos) << lines[0];
        EXPECT_EQ(Project, nullptr);
        EXPECT_TRUE(Form4->isVisible());
        EXPECT_TRUE(Form4->isEnabled());
        EXPECT_EQ(ActiveForm, Form4);
    }
    EXPECT_FALSE(FileExists(rip + "EP01_BD.tlx"));
    // The build changed nothing in the store, so freeing it left the scenario alone.
    EXPECT_EQ(test::ReadFile(rip + "ep01_bd.tlx"), before);
    EXPECT_EQ(std::filesystem::last_write_time(rip + "ep01_bd.tlx"), time);
}

std::string RandomBytes(size_t n)
{
    std::mt19937 random(17);
    std::string bytes(n, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() & 0xFF);
    return bytes;
}

// UTF-16LE with its byte-order mark, as an editor might save a scenario.
std::string Utf16(std::string_view ascii)
{
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// "Собрать" on a file that is no scenario refuses it with the developer window's message, naming
// the file and its line, before anything is made; the file stays as it is and the window stays.
TEST_F(UserWindow, SobratRefusesAFileThatIsNoScenarioAndLeavesItAsItWas)
{
    struct Case {
        const char* folder;
        std::string bytes;
        std::string why;
    };
    const Case cases[] = {
        {"random", RandomBytes(512), ""},
        {"utf16", Utf16("[Root]\r\nTabIndex=1\r\n\r\n[Rip]\r\nScript List=ep01_bd.srt\r\n"),
         "в строке 1 есть байт, которого не бывает в тексте"},
    };
    for (const auto& [folder, bytes, why] : cases) {
        SCOPED_TRACE(folder);
        const std::string rip = world.CopyExamples(folder);
        const std::string scenario = rip + "ep01_bd.tlx";
        test::WriteFile(scenario, bytes);
        test::SetMTime(scenario, kLongAgo);
        const auto time = std::filesystem::last_write_time(scenario);
        world.Start(scenario);
        ASSERT_NE(Form4, nullptr);
        const int boxes = ErrorBox::Count();
        const int messages = PressSobratAnsweringItsBox();

        EXPECT_EQ(messages, 0) << "no build began";
        EXPECT_EQ(ErrorBox::Count(), boxes + 1);
        const std::string named = "Файл \"" + scenario + "\" - не сценарий: ";
        if (why.empty())
            EXPECT_EQ(ErrorBox::LastMessage().rfind(named, 0), 0u) << ErrorBox::LastMessage();
        else
            EXPECT_EQ(ErrorBox::LastMessage(), named + why + ". Файл не открыт и не изменён.");
        EXPECT_EQ(Project, nullptr);
        EXPECT_TRUE(Form4->isVisible());
        EXPECT_EQ(test::ReadFile(scenario), bytes);
        EXPECT_EQ(std::filesystem::last_write_time(scenario), time);
        EXPECT_FALSE(std::filesystem::exists(rip + "ep01_bd"));
        DestroyTopLevelWindows();
    }
}

TEST_F(UserWindow, AScenarioGoneSinceItWasListedIsNamedAndNothingIsMadeInItsPlace)
{
    for (const bool renamed : {true, false}) {
        SCOPED_TRACE(renamed ? "renamed" : "deleted");
        const std::string rip = world.CopyExamples(renamed ? "renamed" : "deleted");
        const std::string scenario = rip + "ep01_bd.tlx";
        world.Start(scenario);
        ASSERT_NE(Form4, nullptr);
        ASSERT_EQ(Form4->ComboBox1->Text(), "ep01_bd");
        if (renamed)
            std::filesystem::rename(scenario, rip + "ep01_bd_old.tlx");
        else
            std::filesystem::remove(scenario);
        const std::vector<std::string> left = test::ListFolder(rip);
        const int boxes = ErrorBox::Count();
        const int messages = PressSobratAnsweringItsBox();

        EXPECT_EQ(ErrorBox::Count(), boxes + 1);
        EXPECT_EQ(ErrorBox::LastMessage(), "Unable to open file \"" + scenario + "\".");
        EXPECT_EQ(messages, 0);
        // Neither the scenario nor its output folder.
        EXPECT_EQ(test::ListFolder(rip), left);
        EXPECT_EQ(Project, nullptr);
        EXPECT_TRUE(Form4->isVisible());
        EXPECT_TRUE(Form4->isEnabled());
        DestroyTopLevelWindows();
    }
}

TEST_F(UserWindow, ThePlainSrtBoxSetsTheChoiceForEveryLaterBuild)
{
    world.Start();
    ASSERT_NE(Form4, nullptr);
    QTest::mouseClick(Form4->CheckBoxPureSrtOutput, Qt::LeftButton);
    EXPECT_TRUE(PureSrtOutput);
    QTest::mouseClick(Form4->CheckBoxPureSrtOutput, Qt::LeftButton);
    EXPECT_FALSE(PureSrtOutput);
}

TEST_F(UserWindow, DeveloperModeOpensTheChosenScenarioAndLeavesThisWindowForGood)
{
    const std::string rip = world.CopyExamples();
    world.Start(rip + "ep01_bd.tlx");
    ASSERT_NE(Form4, nullptr);
    QTest::mouseClick(Form4->CheckBoxPureSrtOutput, Qt::LeftButton);
    QTest::mouseClick(Form4->Button2, Qt::LeftButton);
    test::Pump();
    EXPECT_TRUE(Form4->FToDeveloperMode);
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(ActiveForm, Form1);
    ASSERT_NE(Project, nullptr);
    EXPECT_EQ(Project->FileName(), rip + "ep01_bd.tlx");
    EXPECT_EQ(Form1->Caption(), "ep01_bd.tlx - Tamberline, РЕЖИМ ДЕВЕЛОПЕРА");
    // Closed now, the user window only stays hidden: the program goes on in the main window.
    Form4->Close();
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_TRUE(Form1->isVisible());

    // The plain-SRT choice made here holds for the developer window's build.
    EXPECT_TRUE(PureSrtOutput);
    Form1->MenuItemExecute->trigger();
    EXPECT_EQ(test::ListFolder(rip + "ep01_bd"), std::vector<std::string>{"ep01_bd.srt"});
}

TEST_F(UserWindow, DeveloperModeWithoutAChosenScenarioOpensTheLastOneIfItExists)
{
    const std::string rip = world.CopyExamples();
    for (const std::string& last : {rip + "ep01_bd.tlx", rip + "gone.tlx"}) {
        SCOPED_TRACE(last);
        Cfg->WriteStr("CurrentProject", last);
        world.Start();
        ASSERT_NE(Form4, nullptr);
        QTest::mouseClick(Form4->Button2, Qt::LeftButton);
        EXPECT_EQ(ActiveForm, Form1);
        if (FileExists(last)) {
            ASSERT_NE(Project, nullptr);
            EXPECT_EQ(Project->FileName(), last);
        } else {
            EXPECT_EQ(Project, nullptr);
            EXPECT_FALSE(FileExists(last));
        }
        Project.reset();
        ProjectFileName.clear();
        DestroyTopLevelWindows();
    }
}

TEST_F(UserWindow, DeveloperModeOnAScenarioThatFailsToOpenStillLeavesThisWindow)
{
    // The last scenario's name is a folder's: it can be neither read nor created.
    const std::string folder = world / "ep.tlx";
    std::filesystem::create_directory(folder);
    Cfg->WriteStr("CurrentProject", folder);
    world.Start();
    ASSERT_NE(Form4, nullptr);
    const int boxes = ErrorBox::Count();
    ErrorBox::SetNextAnswer(ErrorBox::Answer::Ok);
    QTest::mouseClick(Form4->Button2, Qt::LeftButton);
    EXPECT_EQ(ErrorBox::Count(), boxes + 1);
    EXPECT_EQ(ErrorBox::LastMessage(), "Unable to open file \"" + folder + "\".");
    EXPECT_EQ(Project, nullptr);
    EXPECT_TRUE(Form1->Panel1->isHidden());
    // The developer window runs the builds now, and this window is gone for good.
    EXPECT_EQ(ActiveForm, Form1);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(Form4->isVisible());
}

} // namespace
} // namespace tl
