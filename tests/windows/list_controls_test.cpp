// List box and check list box: the selection rules, the list index error, byte items and
// ASCII-only case folding.
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "QtEnvironment.h"
#include "platform/Exceptions.h"
#include "windows/controls/Lists.h"

namespace tl {
namespace {

using test::App;

struct SelectionLog {
    std::vector<std::pair<int, bool>> calls; // (index at the call, user flag)
};

std::unique_ptr<TListBox> MakeList(SelectionLog& log)
{
    App();
    auto list = std::make_unique<TListBox>();
    list->resize(200, 200);
    list->SetItems({"one", "two", "three"});
    TListBox* raw = list.get();
    list->OnSelectionChange = [&log, raw](TObject*, bool user) {
        log.calls.emplace_back(raw->ItemIndex(), user);
    };
    return list;
}

TEST(ListBox, SettingTheIndexRunsTheHandlerWithUserFalseEvenWhenItStays)
{
    SelectionLog log;
    auto list = MakeList(log);
    list->SetItemIndex(1);
    list->SetItemIndex(1);
    list->SetItemIndex(-1);
    list->SetItemIndex(-5);
    const std::vector<std::pair<int, bool>> expected{{1, false}, {1, false}, {-1, false}, {-1, false}};
    EXPECT_EQ(log.calls, expected);
}

TEST(ListBox, AnIndexNotBelowTheCountRaisesTheListIndexError)
{
    SelectionLog log;
    auto list = MakeList(log);
    list->SetItemIndex(0);
    log.calls.clear();
    try {
        list->SetItemIndex(3);
        FAIL() << "no error";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "List index (3) out of bounds");
    }
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_THROW(list->Item(7), EStringListError);
}

TEST(ListBox, AUserClickRunsTheHandlerWithUserTrueAndReplacingItemsRunsNone)
{
    SelectionLog log;
    auto list = MakeList(log);
    list->show();
    int clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    const QRect row = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0], std::make_pair(2, true));
    EXPECT_EQ(clicks, 1);

    list->SetItems({"a", "b"});
    list->Add("c");
    list->Delete(0);
    list->Clear();
    EXPECT_EQ(log.calls.size(), 1u);
}

// Qt moves the selection off a deleted selected row; the row it moves to is a selection made
// from code, and runs the handler as one. Deleting another row leaves the selected item.
TEST(ListBox, DeletingTheSelectedRowRunsTheHandlerForTheRowShownSelectedAfterwards)
{
    SelectionLog log;
    auto list = MakeList(log);
    list->Add("four");
    list->SetItemIndex(1);
    log.calls.clear();
    list->Delete(3);
    list->Delete(0);
    EXPECT_TRUE(log.calls.empty());
    ASSERT_EQ(list->ItemIndex(), 0);
    ASSERT_EQ(list->Item(0), "two");

    list->Delete(0);
    ASSERT_GE(list->ItemIndex(), 0);
    EXPECT_TRUE(list->Selected(list->ItemIndex()));
    list->Delete(list->ItemIndex());
    const std::vector<std::pair<int, bool>> expected{{0, false}, {-1, false}};
    EXPECT_EQ(log.calls, expected);
    EXPECT_EQ(list->Count(), 0);
}

TEST(ListBox, ItemsAreBytesAndTheirSearchFoldsAsciiLettersOnly)
{
    App();
    TListBox list;
    const std::string cp1251 = "\xD1\xE5\xF0\xE8\xFF.srt"; // "Серия.srt" in cp1251
    list.SetItems({"Episode.SRT", cp1251, "\xE0"});
    EXPECT_EQ(list.Item(1), cp1251);
    EXPECT_EQ(list.item(1)->text(), QString::fromUtf8("Серия.srt"));
    EXPECT_EQ(list.IndexOf("episode.srt"), 0);
    EXPECT_EQ(list.IndexOf("\xF1\xE5\xF0\xE8\xFF.srt"), -1); // cp1251 "с" is not folded to "С"
    EXPECT_EQ(list.IndexOf("\xC0"), -1);                     // nor "А" to "а"
    EXPECT_EQ(list.IndexOf("missing"), -1);
}

TEST(CheckListBox, TicksFromCodeRunNoHandlerAndAUserTickRunsTheClickOnce)
{
    App();
    TCheckListBox list;
    list.resize(200, 200);
    list.SetItems({"a.srt", "b.ass"});
    int clicks = 0;
    list.OnClick = [&](TObject*) { ++clicks; };
    list.SetChecked(1, true);
    EXPECT_TRUE(list.Checked(1));
    EXPECT_EQ(clicks, 0);

    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // The tick box sits at the row's left; a click on it ticks and is one click.
    const QRect row = list.visualItemRect(list.item(0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(row.left() + 8, row.center().y()));
    EXPECT_TRUE(list.Checked(0));
    EXPECT_EQ(clicks, 1);

    // A tick by the keyboard is a click too.
    list.SetItemIndex(1);
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_FALSE(list.Checked(1));
    EXPECT_EQ(clicks, 2);
}

TEST(CheckListBox, HighlightsAreManyAndSetFromCodeSilently)
{
    App();
    TCheckListBox list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.SetItems({"1", "2", "3"});
    list.SetSelected(0, true);
    list.SetSelected(2, true);
    EXPECT_TRUE(list.Selected(0));
    EXPECT_FALSE(list.Selected(1));
    EXPECT_TRUE(list.Selected(2));
    EXPECT_THROW(list.SetSelected(3, true), EStringListError);
}

} // namespace
} // namespace tl
