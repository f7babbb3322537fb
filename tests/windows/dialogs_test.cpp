// File dialogs behind the answer hook: default extension, the must-exist refusal and the
// folder of the last choice.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "QtEnvironment.h"
#include "support/TestFiles.h"
#include "windows/controls/Dialogs.h"

namespace tl {
namespace {

// Builds the save dialog that both save tests share; DefaultExt keeps its leading dot, and Filter
// pairs a label with its pattern, split by "|".
TSaveDialog ScenarioSaveDialog()
{
    TSaveDialog dialog;
    dialog.Title = "Создать новый файл сценария";
    dialog.Filter = "Файл проекта Tamberline (*.TLX)|*.tlx";
    dialog.DefaultExt = ".tlx";
    dialog.Options = ofEnableSizing | ofViewDetail;
    return dialog;
}

// A name with no extension, for which no file exists, gets DefaultExt appended. Afterwards
// InitialDir is the folder of the chosen file, and the hook keeps the title of the dialog it
// answered.
TEST(FileDialog, ANewNameWithoutExtensionGetsTheDefaultOne)
{
    test::TempDir dir;
    TSaveDialog dialog = ScenarioSaveDialog();
    // The hook gives this path as the user's answer to the next Execute, so no dialog window is
    // needed.
    FileDialogHook::SetNextAnswer(dir / "ep01");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, dir / "ep01.tlx");
    EXPECT_EQ(dialog.InitialDir, dir.Dir());
    EXPECT_EQ(FileDialogHook::LastShown().title, "Создать новый файл сценария");
}

// A name that already exists on disk is kept as given, even without an extension. Here "ep01"
// exists, so it does not become "ep01.tlx". One dialog object is run twice, and each Execute uses
// one queued answer.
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

// Under ofFileMustExist, a missing path makes Execute return false, keeps the earlier FileName and
// records the refusal text. A nullopt answer counts as Cancel: Execute returns false and FileName
// stays "ref.srt".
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

// Filled in by the timer in TypeIntoTheRealDialog before the name is typed. acceptMode starts at
// AcceptSave, so the AcceptOpen check passes only if the dialog set that mode.
struct RealDialogSeen {
    bool shown = false;
    QString title;
    QStringList filters;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptSave;
};

// Answers the real dialog as a user would: types `typed` into its name field and presses Enter.
// Whatever modal box is still open a moment later is dismissed, so a refusal cannot hang.
void TypeIntoTheRealDialog(const std::string& typed, RealDialogSeen& seen)
{
    // A zero-delay timer fires only once the modal loop inside Execute is running, so the active
    // modal widget is expected to be the file dialog. An ASSERT here returns only from this
    // lambda.
    QTimer::singleShot(0, [typed, &seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = {true, dialog->windowTitle(), dialog->nameFilters(), dialog->acceptMode()};
        // If no field with this object name is found, the assertion fails and nothing is typed;
        // the later timers then reject the dialog.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(typed));
        QTest::keyClick(name, Qt::Key_Return);
    });
    // Three later tries, half a second apart, reject whatever dialog is still modal: for example a
    // refusal box and then the file dialog under it. This way Execute returns instead of hanging.
    for (int ms : {500, 1000, 1500})
        QTimer::singleShot(ms, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
        });
}

// "ref" typed into the real dialog is accepted as ref.srt under ofFileMustExist. The filter
// "Label|*.a;*.b" reaches Qt as "Label (*.a *.b)".
TEST(FileDialog, TheRealOpenDialogTakesANameWithoutItsDefaultExtension)
{
    test::App();
    test::TempDir dir;
    test::WriteFile(dir / "ref.srt", "");
    TOpenDialog dialog;
    dialog.Title = "Открыть референсный ансаб с таймингом рипа";
    dialog.Filter = "Скрипт (SRT / SSA)|*.srt;*.ssa;*.ass";
    dialog.DefaultExt = ".srt";
    dialog.Options = ofFileMustExist | ofEnableSizing | ofViewDetail;
    // This folder is where the bare name "ref" is looked up.
    dialog.InitialDir = dir.Dir();
    RealDialogSeen seen;
    // This must run before Execute, because its timers fire inside the dialog's own loop.
    TypeIntoTheRealDialog("ref", seen);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, dir / "ref.srt");
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, QString::fromUtf8("Открыть референсный ансаб с таймингом рипа"));
    EXPECT_EQ(seen.filters, QStringList{QString::fromUtf8("Скрипт (SRT / SSA) (*.srt *.ssa *.ass)")});
    EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptOpen);
}

// A folder that does not exist is refused. An existing folder becomes both FileName and
// InitialDir, so the next dialog starts there.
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
