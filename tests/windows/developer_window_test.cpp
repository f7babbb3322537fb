// The developer window's form: components, captions, states, layout rules, menu and dialogs.
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "QtEnvironment.h"
#include "windows/DeveloperWindow.h"
#include "windows/MainUnit.h"
#include "windows/UserWindow.h"
#include "windows/controls/Layout.h"
#include "windows/controls/Menu.h"

namespace tl {
namespace {

// Each test builds a developer window without showing it; tests that need it on screen show it
// themselves.
class DeveloperWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App();
        form = std::make_unique<TForm1>();
        // Past start-up: showing it must not choose a mode again.
        form->FActivated = true;
    }
    // Shown with the scenario panel visible, as after opening a scenario.
    void ShowWithPanel(QSize size = QSize(499, 352))
    {
        form->Panel1->show();
        form->resize(size);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        test::Pump();
    }
    // Pumps after switching, so the newly shown page has finished its layout before its geometry
    // is read.
    void ShowPage(int index)
    {
        form->Notebook1->SetPageIndex(index);
        test::Pump();
    }
    std::unique_ptr<TForm1> form;
};

// Expected captions are compared byte for byte, including their trailing and doubled spaces.
TEST_F(DeveloperWindow, CaptionsAndInitialTextsAreTheFormsOwnByteForByte)
{
    TForm1& f = *form;
    EXPECT_EQ(f.Caption(), "Tamberline, РЕЖИМ ДЕВЕЛОПЕРА");
    EXPECT_EQ(f.DestFilesPage->Caption(), "Файлы");
    EXPECT_EQ(f.SegsPage->Caption(), "Сегменты");
    EXPECT_EQ(f.Page1->Caption(), "Настройки");
    EXPECT_EQ(f.SrcFilesBox->Caption(), "Исходные сабы в папке сценария");
    EXPECT_EQ(f.Label2->Caption(), "(Отметьте чтобы появились в выпадающем списке на вкладке \"сегменты\")");
    EXPECT_EQ(f.RipFilesBox->Caption(), "Создаваемые сабы");
    EXPECT_EQ(f.AddDestSRTButton->Caption(), "Добавить");
    EXPECT_EQ(f.DeleteDestSRTButton->Caption(), "Удалить");
    EXPECT_EQ(f.DeleteDestSRTSafetyClamp->Caption(), "");
    EXPECT_EQ(f.DeleteDestSRTSafetyClamp->toolTip(), QString::fromUtf8("Это предохранитель кнопки \"Удалить\""));
    EXPECT_EQ(f.GroupBox2->Caption(), "Сегменты");
    EXPECT_EQ(f.Button6->Caption(), "Удалить");
    EXPECT_EQ(f.Button3->Caption(), "Новый по галкам ");
    EXPECT_EQ(f.Button8->Caption(), "Новый, по выделению");
    EXPECT_EQ(f.Button7->Caption(), "Новый, по значениям");
    EXPECT_EQ(f.CheckBox3->Caption(), "Сбрасывать метки ");
    EXPECT_EQ(f.Button9->Caption(), "Изменить, по выделению");
    EXPECT_EQ(f.Button5->Caption(), "Изменить, по значениям");
    EXPECT_EQ(f.Button4->Caption(), "^");
    EXPECT_EQ(f.Label3->Caption(), "От:");
    EXPECT_EQ(f.Label4->Caption(), "До:");
    EXPECT_EQ(f.Label5->Caption(), "Сдвиг:");
    EXPECT_EQ(f.Label6->Caption(), "Масштаб:");
    EXPECT_EQ(f.T1Edit->Text(), "00:00:00,000");
    EXPECT_EQ(f.T2Edit->Text(), "00:00:00,000");
    EXPECT_EQ(f.ShEdit->Text(), "+00:00:00,000");
    EXPECT_EQ(f.ScEdit->Text(), "x1.00000");
    EXPECT_EQ(f.GroupBox3->Caption(), "Скрипт - исходник ");
    EXPECT_EQ(f.ComboBox1->Text(), "(не выбран)");
    EXPECT_EQ(f.ComboBox1->Count(), 0);
    EXPECT_EQ(f.Button1->Caption(), "Сброс выд.");
    EXPECT_EQ(f.GroupBox4->Caption(), "Референсный ансаб  с таймингом рипа");
    EXPECT_EQ(f.LoadReferenceEngSub->Caption(), "Загрузить файл...");
    // The icon size belongs to the button's design, not to the icon file.
    EXPECT_EQ(f.LoadReferenceEngSub->iconSize(), QSize(18, 18));
    EXPECT_EQ(f.Button2->Caption(), "Сброс выд.");
    EXPECT_EQ(f.GroupBox1->Caption(), "Настройки программы");
    EXPECT_EQ(f.CheckBox1->Caption(), "Запускать режим девелопера по умолчанию");
    EXPECT_EQ(f.CheckBox2->Caption(), "Давить теги <b> и <i> в SRT скриптах");
    EXPECT_EQ(f.GroupBox5->Caption(), "Настройки рипа");
    EXPECT_EQ(f.Label1->Caption(),
              "Заголовок SSA. Оставьте пустым, чтобы программа автоматом брала заголовок из первого "
              "подвернувшегося исходника. Если все исходники - в формате SRT, то созданный саб будет "
              "тоже в формате SRT, если вы не заполните это поле.");
    // An empty memo still reports one empty line, not an empty list.
    EXPECT_EQ(f.MemoSSAHeader->Lines(), std::vector<std::string>{""});
}

// The fixture's own form was built before this world existed and is not used here. The fresh form
// reads the configuration that the world has just opened.
TEST_F(DeveloperWindow, InitialStates)
{
    // The form's own states, on a configuration that keeps the check boxes as the form has them.
    test::ScratchWorld world;
    Cfg->WriteInt("KillSrtTags", 1);
    TForm1 fresh;
    TForm1& f = fresh;
    EXPECT_FALSE(f.FActivated);
    EXPECT_TRUE(f.Panel1->isHidden());
    EXPECT_EQ(f.Notebook1->PageCount(), 3);
    EXPECT_EQ(f.Notebook1->Page(0), f.DestFilesPage);
    EXPECT_EQ(f.Notebook1->Page(1), f.SegsPage);
    EXPECT_EQ(f.Notebook1->Page(2), f.Page1);
    // The form starts on page 1, the segments page.
    EXPECT_EQ(f.Notebook1->PageIndex(), 1);
    EXPECT_FALSE(f.AddDestSRTButton->isEnabled());
    EXPECT_FALSE(f.DeleteDestSRTButton->isEnabled());
    EXPECT_FALSE(f.DeleteDestSRTSafetyClamp->Checked());
    EXPECT_EQ(f.DeleteDestSRTSafetyClamp->size(), QSize(11, 13));
    EXPECT_TRUE(f.CheckBox3->Checked());
    EXPECT_FALSE(f.Button4->isEnabled());
    EXPECT_EQ(f.Button4->width(), 18);
    EXPECT_FALSE(f.CheckBox1->Checked());
    EXPECT_TRUE(f.CheckBox2->Checked());
    EXPECT_FALSE(f.CheckBox2->isEnabled());
    EXPECT_EQ(f.ListBox1->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(f.ListBox2->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(f.CheckListBox1->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(f.CheckListBox2->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(f.RefSubCheckBox->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(f.ComboBox1->completer(), nullptr);
    EXPECT_TRUE(f.ComboBox1->isEditable());
    EXPECT_EQ(f.ListBox2->height(), 80);
    EXPECT_EQ(f.Label1->height(), 40);
    EXPECT_TRUE(f.Label1->wordWrap());
    EXPECT_TRUE(f.Label2->wordWrap());
    EXPECT_EQ(f.Label2->height(), 27);
}

// With Panel1 hidden, the notebook and its lists are not visible even though the window is shown.
TEST_F(DeveloperWindow, BeforeAScenarioOnlyTheMenuIsReachable)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_FALSE(form->Panel1->isVisible());
    EXPECT_FALSE(form->Notebook1->isVisible());
    EXPECT_FALSE(form->ListBox1->isVisible());
    EXPECT_TRUE(form->MainMenu1->isVisible());
}

// The central widget starts at y = 19, under the menu bar: 352 - 19 = 333 high. Pages are 7
// narrower and 26 lower than the notebook: 492 x 307. The halves 241 and 247 plus the 2 px gap
// between them come to 490, leaving 2 px at the right.
TEST_F(DeveloperWindow, DesignSizeGivesThePagesAndBoxesOfTheLayoutRules)
{
    ShowWithPanel();
    TForm1& f = *form;
    EXPECT_EQ(f.size(), QSize(499, 352));
    EXPECT_EQ(f.centralWidget()->geometry(), QRect(0, 19, 499, 333));
    EXPECT_EQ(f.Panel1->geometry(), QRect(0, 0, 499, 333));
    EXPECT_EQ(f.Notebook1->geometry(), QRect(0, 0, 499, 333));
    ShowPage(0);
    EXPECT_EQ(f.DestFilesPage->size(), QSize(492, 307));
    EXPECT_EQ(f.SrcFilesBox->geometry(), QRect(0, 2, 241, 303));
    EXPECT_EQ(f.RipFilesBox->geometry(), QRect(243, 2, 247, 303));
    ShowPage(1);
    EXPECT_EQ(f.SegsPage->size(), QSize(492, 307));
    EXPECT_EQ(f.GroupBox2->geometry(), QRect(0, 2, 492, 160));
    EXPECT_EQ(f.GroupBox3->geometry(), QRect(0, 178, 241, 127));
    EXPECT_EQ(f.GroupBox4->geometry(), QRect(243, 177, 247, 128));
    // The lists sit 2 px in from the left, 3 px from the right, 24 px from the top and 2 px from
    // the bottom of their boxes' client areas.
    EXPECT_EQ(f.CheckListBox2->geometry(),
              QRect(2, 24, ClientWidth(f.GroupBox3) - 2 - 3, ClientHeight(f.GroupBox3) - 24 - 2));
    EXPECT_EQ(f.RefSubCheckBox->geometry(),
              QRect(2, 24, ClientWidth(f.GroupBox4) - 2 - 3, ClientHeight(f.GroupBox4) - 24 - 2));
}

// The left box takes half the extra width rounded down, and the right box the rest. For a 493 px
// page: (493 - 492) / 2 = 0, so the left box stays 241 and the right box gets 493 - 241 - 4 = 248.
TEST_F(DeveloperWindow, AnOddPageWidthGivesTheRightBoxThePixelMore)
{
    ShowWithPanel(QSize(500, 352));
    TForm1& f = *form;
    ShowPage(0);
    EXPECT_EQ(f.DestFilesPage->width(), 493);
    EXPECT_EQ(f.SrcFilesBox->geometry(), QRect(0, 2, 241, 303));
    EXPECT_EQ(f.RipFilesBox->geometry(), QRect(243, 2, 248, 303));
    ShowPage(1);
    EXPECT_EQ(f.GroupBox3->geometry(), QRect(0, 178, 241, 127));
    EXPECT_EQ(f.GroupBox4->geometry(), QRect(243, 177, 248, 128));
    EXPECT_EQ(f.RefSubCheckBox->width(), ClientWidth(f.GroupBox4) - 5);
}

// A 100 x 100 request is raised to the 499 x 350 minimum. The page is then 350 - 19 - 26 = 305
// high, and every box is 2 px lower than at the design size.
TEST_F(DeveloperWindow, AtTheMinimumSizeTheHalvesStillSitSideBySide)
{
    ShowWithPanel(QSize(100, 100));
    TForm1& f = *form;
    EXPECT_EQ(f.size(), QSize(499, 350));
    EXPECT_EQ(f.minimumSize(), QSize(499, 350));
    ShowPage(0);
    EXPECT_EQ(f.DestFilesPage->size(), QSize(492, 305));
    EXPECT_EQ(f.SrcFilesBox->geometry(), QRect(0, 2, 241, 301));
    EXPECT_EQ(f.RipFilesBox->geometry(), QRect(243, 2, 247, 301));
    ShowPage(1);
    EXPECT_EQ(f.GroupBox3->geometry(), QRect(0, 178, 241, 125));
    EXPECT_EQ(f.GroupBox4->geometry(), QRect(243, 177, 247, 126));
    EXPECT_EQ(f.CheckListBox2->height(), ClientHeight(f.GroupBox3) - 26);
}

// Growing by 200 x 100 gives a 692 x 407 page. Each half takes 100 of the extra width: 341 on the
// left and 692 - 341 - 4 = 347 on the right. Controls anchored on both sides grow by the same 100,
// and right-anchored buttons keep their gap.
TEST_F(DeveloperWindow, GrowingTheWindowStretchesTheAnchoredControls)
{
    ShowWithPanel();
    TForm1& f = *form;
    ShowPage(0);
    const int editWidth = f.DestSRTNameEdit->width();
    const int deleteGap = ClientWidth(f.RipFilesBox) - (f.DeleteDestSRTButton->x() + f.DeleteDestSRTButton->width());
    f.resize(699, 452);
    test::Pump();
    EXPECT_EQ(f.DestFilesPage->size(), QSize(692, 407));
    EXPECT_EQ(f.SrcFilesBox->geometry(), QRect(0, 2, 341, 403));
    EXPECT_EQ(f.RipFilesBox->geometry(), QRect(343, 2, 347, 403));
    EXPECT_EQ(f.DestSRTNameEdit->width(), editWidth + 100);
    EXPECT_EQ(ClientWidth(f.RipFilesBox) - (f.DeleteDestSRTButton->x() + f.DeleteDestSRTButton->width()), deleteGap);
    EXPECT_EQ(f.ListBox1->width(), ClientWidth(f.RipFilesBox));
    EXPECT_EQ(f.ListBox1->y() + f.ListBox1->height(), ClientHeight(f.RipFilesBox));
    ShowPage(1);
    EXPECT_EQ(f.GroupBox2->width(), 692);
    EXPECT_EQ(f.ListBox2->width(), ClientWidth(f.GroupBox2));
    EXPECT_EQ(f.GroupBox3->geometry(), QRect(0, 178, 341, 227));
    EXPECT_EQ(f.CheckListBox2->geometry(),
              QRect(2, 24, ClientWidth(f.GroupBox3) - 5, ClientHeight(f.GroupBox3) - 26));
    ShowPage(2);
    EXPECT_EQ(f.GroupBox5->width(), 692);
    EXPECT_EQ(f.MemoSSAHeader->y() + f.MemoSSAHeader->height(), ClientHeight(f.GroupBox5) - 2);
}

TEST_F(DeveloperWindow, CheckBox2IsNeverShownAndButton4NeverEnabled)
{
    ShowWithPanel();
    // Switching pages in this order, and coming back to page 2, must never show CheckBox2 or
    // enable Button4.
    for (int page : {2, 1, 0, 2}) {
        ShowPage(page);
        EXPECT_FALSE(form->CheckBox2->isVisible());
        EXPECT_FALSE(form->Button4->isEnabled());
    }
    EXPECT_TRUE(form->CheckBox1->isVisible());
}

// Only named widgets that take Tab focus count, so the expected lists name the form's own
// components.
TEST_F(DeveloperWindow, TabOrders)
{
    const auto chainFrom = test::FocusChain;
    TForm1& f = *form;
    EXPECT_EQ(chainFrom(f.AddDestSRTButton, 5),
              (std::vector<QWidget*>{f.AddDestSRTButton, f.DeleteDestSRTButton, f.DeleteDestSRTSafetyClamp,
                                     f.DestSRTNameEdit, f.ListBox1}));
    EXPECT_EQ(chainFrom(f.ListBox2, 19),
              (std::vector<QWidget*>{f.ListBox2, f.Button3, f.Button5, f.Button6, f.Button7, f.Button8,
                                     f.Button9, f.CheckBox3, f.Button4, f.ComboBox1, f.CheckListBox2,
                                     f.Button1, f.LoadReferenceEngSub, f.RefSubCheckBox, f.Button2,
                                     f.T1Edit, f.T2Edit, f.ShEdit, f.ScEdit}));
}

// The bar holds exactly 3 actions: the project submenu's action, then two plain items. The help
// caption keeps its doubled space.
TEST_F(DeveloperWindow, MenuCaptionsInMenuBarOrder)
{
    const QList<QAction*> bar = form->MainMenu1->actions();
    ASSERT_EQ(bar.size(), 3);
    EXPECT_EQ(bar[0], form->MenuItemProject->menuAction());
    EXPECT_EQ(Caption(bar[0]), "Сценарий...");
    EXPECT_EQ(bar[1], form->MenuItemHelp);
    EXPECT_EQ(Caption(bar[1]), "Веб-страница с  инструкцией >>");
    EXPECT_EQ(bar[2], form->MenuItemExecute);
    EXPECT_EQ(Caption(bar[2]), "Выполнить сборку");
    const QList<QAction*> sub = form->MenuItemProject->actions();
    ASSERT_EQ(sub.size(), 2);
    EXPECT_EQ(sub[0], form->MenuItemNewProject);
    EXPECT_EQ(Caption(sub[0]), "Создать новый");
    EXPECT_EQ(sub[1], form->MenuItemProjectLoad);
    EXPECT_EQ(Caption(sub[1]), "Подключить существующий...");
}

// Clicking the help item opens no window and leaves the panel and the window as they were.
TEST_F(DeveloperWindow, TheHelpItemDoesNothing)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const int windows = QApplication::topLevelWidgets().size();
    const QRect item = form->MainMenu1->actionGeometry(form->MenuItemHelp);
    QTest::mouseClick(form->MainMenu1, Qt::LeftButton, {}, item.center());
    test::Pump();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
    EXPECT_TRUE(form->Panel1->isHidden());
    EXPECT_TRUE(form->isVisible());
}

// Filters are in the form "description|patterns". Options are OR'd flags compared as one value,
// and the title streamed on the last check names the failing case.
TEST_F(DeveloperWindow, FileDialogsAskWithTheirTitlesFiltersAndOptions)
{
    struct DialogCase {
        TFileDialogBase* dialog;
        const char* title;
        const char* filter;
        const char* ext;
        unsigned options;
    };
    const DialogCase cases[] = {
        {&form->SaveNewProjectDialog, "Создать новый файл сценария", "Файл проекта Tamberline (*.TLX)|*.tlx",
         ".tlx", ofEnableSizing | ofViewDetail},
        {&form->OpenDialogProject, "Открыть существующий проект", "Файлы проекта Tamberline (*.TLX)|*.tlx",
         ".tlx", ofFileMustExist | ofEnableSizing | ofViewDetail},
        {&form->OpenDialogRefSub, "Открыть референсный ансаб с таймингом рипа",
         "Скрипт (SRT / SSA)|*.srt;*.ssa;*.ass", ".srt", ofFileMustExist | ofEnableSizing | ofViewDetail},
    };
    for (const DialogCase& c : cases) {
        EXPECT_EQ(c.dialog->Title, c.title);
        EXPECT_EQ(c.dialog->Filter, c.filter);
        EXPECT_EQ(c.dialog->DefaultExt, c.ext);
        EXPECT_EQ(c.dialog->Options, c.options) << c.title;
    }
}

// The user window is a stack object. Form4 is cleared before it goes out of scope, so the global
// never points at a destroyed window.
TEST_F(DeveloperWindow, ClosingItClosesTheUserWindow)
{
    // Developer mode reached from the user window: its close does not stop the program.
    TForm4 userWindow;
    userWindow.FToDeveloperMode = true;
    Form4 = &userWindow;
    form->SetMainForm(true);
    form->show();
    form->Close();
    Form4 = nullptr;
    EXPECT_FALSE(userWindow.isVisible());
    EXPECT_FALSE(form->isVisible());
}

} // namespace
} // namespace tl
