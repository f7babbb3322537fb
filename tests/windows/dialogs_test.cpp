// File dialogs behind the answer hook: default extension, the must-exist refusal and the
// folder of the last choice.
#include <gtest/gtest.h>

#include "QtEnvironment.h"
#include "support/TestFiles.h"
#include "windows/controls/Dialogs.h"

namespace tl {
namespace {

TSaveDialog ScenarioSaveDialog()
{
    TSaveDialog dialog;
    dialog.Title = "Создать новый файл сценария";
    dialog.Filter = "Файл проекта Tamberline (*.TLX)|*.tlx";
    dialog.DefaultExt = ".tlx";
    dialog.Options = ofEnableSizing | ofViewDetail;
    return dialog;
}

TEST(FileDialog, ANewNameWithoutExtensionGetsTheDefaultOne)
{
    test::TempDir dir;
    TSaveDialog dialog = ScenarioSaveDialog();
    FileDialogHook::SetNextAnswer(dir / "ep01");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, dir / "ep01.tlx");
    EXPECT_EQ(dialog.InitialDir, dir.Dir());
    EXPECT_EQ(FileDialogHook::LastShown().title, "Создать новый файл сценария");
}

TEST(FileDialog, AnExistingNameIsTakenAsItIsWithoutPrompt)
{
    test::TempDir dir;
    test::WriteFile(dir / "ep01", "");
    test::WriteFile(dir / "old.tlx", "[Rip]\n");
    TSaveDialog dialog = ScenarioSaveDialog();
    FileDialogHook::SetNextAnswer(dir / "ep01");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, dir / "ep01");
    FileDialogHook::SetNextAnswer(dir / "old.tlx");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, dir / "old.tlx");
}

TEST(FileDialog, MustExistRefusesAMissingFileAndCountsAsCancelled)
{
    test::TempDir dir;
    TOpenDialog dialog;
    dialog.DefaultExt = ".srt";
    dialog.Options = ofFileMustExist;
    dialog.FileName = "before";
    FileDialogHook::SetNextAnswer(dir / "missing.srt");
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(FileDialogHook::LastRefusal(), "File not found");
    EXPECT_EQ(dialog.FileName, "before");
    test::WriteFile(dir / "ref.srt", "");
    FileDialogHook::SetNextAnswer(dir / "ref"); // the default extension finds it
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, dir / "ref.srt");
    FileDialogHook::SetNextAnswer(std::nullopt);
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, dir / "ref.srt");
}

TEST(FolderDialog, GivesTheChosenFolderAndStartsThereNextTime)
{
    test::TempDir dir;
    TSelectDirectoryDialog dialog;
    dialog.Options = ofFileMustExist;
    FileDialogHook::SetNextAnswer(dir.Dir() + "nothing");
    EXPECT_FALSE(dialog.Execute());
    FileDialogHook::SetNextAnswer(dir.Dir());
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, dir.Dir());
    EXPECT_EQ(dialog.InitialDir, dir.Dir());
}

} // namespace
} // namespace tl
