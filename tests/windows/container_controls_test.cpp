// Notebook pages, anchors, group boxes and forms.
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include "QtEnvironment.h"
#include "windows/controls/Buttons.h"
#include "windows/controls/ComboBox.h"
#include "windows/controls/Containers.h"
#include "windows/controls/Form.h"
#include "windows/controls/Layout.h"
#include "windows/controls/Notebook.h"

namespace tl {
namespace {

using test::App;

// Three pages made as children, with the start page set through the "pageIndex" property before
// AdoptPages reads it. The handler is attached afterwards, so set-up changes are not recorded.
struct ThreePages {
    ThreePages()
    {
        App();
        notebook.setGeometry(0, 0, 300, 200);
        for (const char* caption : {"Файлы", "Сегменты", "Настройки"}) {
            auto* page = new TPage(&notebook);
            page->SetCaption(caption);
        }
        notebook.setProperty("pageIndex", 1);
        notebook.AdoptPages();
        notebook.OnPageChanged = [this](TObject*) { changes.push_back(notebook.PageIndex()); };
    }
    TNotebook notebook;
    std::vector<int> changes;
};

// Indices 3, -1 and 7 all fall outside 0..2. Each is ignored without running the handler; 2 is
// accepted and recorded once.
TEST(Notebook, IgnoresAnIndexOutsideItsPages)
{
    ThreePages f;
    EXPECT_EQ(f.notebook.PageIndex(), 1);
    f.notebook.SetPageIndex(3);
    f.notebook.SetPageIndex(-1);
    f.notebook.SetPageIndex(7);
    EXPECT_EQ(f.notebook.PageIndex(), 1);
    EXPECT_TRUE(f.changes.empty());
    f.notebook.SetPageIndex(2);
    EXPECT_EQ(f.notebook.PageIndex(), 2);
    EXPECT_EQ(f.changes, std::vector<int>{2});
}

TEST(Notebook, ATabClickChangesThePageAndRunsTheHandler)
{
    ThreePages f;
    f.notebook.show();
    QTabBar* tabs = f.notebook.Tabs();
    EXPECT_EQ(tabs->tabText(0), QString::fromUtf8("Файлы"));
    // Clicks the centre of the first tab, as a mouse would.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(f.notebook.PageIndex(), 0);
    EXPECT_EQ(f.changes, std::vector<int>{0});
    EXPECT_TRUE(f.notebook.Page(0)->isVisible());
    EXPECT_FALSE(f.notebook.Page(1)->isVisible());
    // A page's caption change reaches its tab's text.
    f.notebook.Page(1)->SetCaption("Сегменты файла a.srt");
    EXPECT_EQ(tabs->tabText(1), QString::fromUtf8("Сегменты файла a.srt"));
}

// 499 x 333 gives 492 x 307 pages: 7 pixels of width and 26 of height go to the notebook itself.
TEST(Notebook, PagesAreTheNotebookLessFixedMargins)
{
    ThreePages f;
    SetGeometryNow(&f.notebook, QRect(0, 0, 499, 333));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.notebook.Page(i)->size(), QSize(492, 307)) << i;
}

// The parent is never shown, so the test covers the layout of hidden widgets.
TEST(Anchors, AnchoredEdgesKeepTheirDistanceAlsoWhileHidden)
{
    App();
    QWidget parent;
    parent.resize(200, 100);
    auto* stretched = new QWidget(&parent);
    auto* pinned = new QWidget(&parent);
    auto* plain = new QWidget(&parent);
    stretched->setGeometry(10, 10, 100, 50); // right gap 90, bottom gap 40
    pinned->setGeometry(150, 5, 20, 20);     // right gap 30
    plain->setGeometry(5, 70, 20, 20);
    SetAnchors(stretched, akLeft | akTop | akRight | akBottom);
    SetAnchors(pinned, akTop | akRight);
    SetGeometryNow(&parent, QRect(0, 0, 300, 160));
    // The stretched widget keeps its gaps of 90 and 40: 300 - 90 - 10 = 200 wide and 160 - 40 - 10
    // = 110 high. The pinned one keeps its gap of 30: 300 - 30 - 20 = 250. The unanchored one does
    // not move.
    EXPECT_EQ(stretched->geometry(), QRect(10, 10, 200, 110));
    EXPECT_EQ(pinned->geometry(), QRect(250, 5, 20, 20));
    EXPECT_EQ(plain->geometry(), QRect(5, 70, 20, 20));
    // Bounds set by code become the new reference.
    SetWidth(stretched, 50);
    SetGeometryNow(&parent, QRect(0, 0, 400, 160));
    // After SetWidth(50), the right gap is 300 - 10 - 50 = 240. At 400 wide, that gives 400 - 240
    // - 10 = 150.
    EXPECT_EQ(stretched->width(), 150);
}

TEST(Label, ACaptionIsPlainTextAndItsBytesComeBack)
{
    App();
    TLabel label;
    // The caption holds markup and non-ASCII bytes. The label must neither render the markup nor
    // change the bytes.
    label.SetCaption("<b>ep01</b> \xD1\xE5\xF0\xE8\xFF");
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.Caption(), "<b>ep01</b> \xD1\xE5\xF0\xE8\xFF");
}

TEST(GroupBox, ChildrenSitInTheClientAreaBelowTheCaption)
{
    App();
    TGroupBox box;
    box.setGeometry(0, 0, 241, 127);
    auto* list = new QWidget(&box);
    list->setGeometry(2, 24, 232, 82);
    // AdoptChildren moves existing children into the client area, and their reported positions are
    // then relative to it.
    box.AdoptChildren();
    EXPECT_EQ(list->parentWidget(), box.Client());
    EXPECT_EQ(ClientWidth(&box), 241 - 2 * TGroupBox::kFrame);
    EXPECT_EQ(ClientHeight(&box), 127 - TGroupBox::kCaptionHeight - TGroupBox::kFrame);
    EXPECT_EQ(Left(list), 2);
    EXPECT_EQ(Top(list), 24);
    int resizes = 0;
    box.OnResize = [&](TObject*) { ++resizes; };
    SetWidth(&box, 300); // hidden: the handler still runs at once
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(ClientWidth(&box), 300 - 2 * TGroupBox::kFrame);
}

TEST(Form, NoHandlerRunsOnceItsDestructionHasBegun)
{
    App();
    // The count lives outside the form, so a handler run too late is seen, not undefined.
    int runs = 0;
    // Built on the heap, so deleting it mid-test starts its destruction while the focus is still
    // in the combo box.
    auto* form = new TForm();
    auto* client = new QWidget(form);
    form->setCentralWidget(client);
    auto* combo = new TComboBox(client);
    combo->setGeometry(4, 4, 150, 22);
    combo->SetItems({"ep01", "ep02"});
    combo->SetItemIndex(0);
    auto* box = new TCheckBox(client);
    box->setGeometry(4, 30, 150, 22);
    const auto count = [&runs](TObject*) { ++runs; };
    combo->OnChange = count;
    box->OnChange = count;
    form->OnActivate = count;
    form->OnChangeBounds = count;
    form->OnResize = count;
    form->OnHide = count;
    form->OnClose = [&runs](TObject*, TCloseAction&) { ++runs; };
    form->resize(300, 200);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    combo->setFocus();
    ASSERT_TRUE(combo->lineEdit()->hasFocus());
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "ep02");
    // Counts from showing, activating and typing are discarded; only what runs during the delete
    // counts.
    runs = 0;

    // The focus leaving the combo box makes it report a pick of "ep02".
    delete form;
    EXPECT_EQ(runs, 0);
}

} // namespace
} // namespace tl
