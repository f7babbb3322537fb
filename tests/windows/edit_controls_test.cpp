// Edit, memo, check box and combo box: which changes run their handlers, and bytes that come
// back unchanged until the user edits them.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include "QtEnvironment.h"
#include "windows/controls/Buttons.h"
#include "windows/controls/ComboBox.h"
#include "windows/controls/Edits.h"
#include "windows/controls/Keys.h"
#include "windows/controls/Lists.h"

namespace tl {
namespace {

using test::App;

// SetText runs OnChange only when the new text differs from the current one. The first "ep01.srt"
// counts and its repeat does not. The first "" counts as a change from "ep01.srt" and its repeat
// does not, so the count goes 1, 1, 2, 2.
TEST(Edit, SettingTheTextRunsTheChangeHandlerOnlyWhenItDiffers)
{
    App();
    TEdit edit;
    int changes = 0;
    edit.OnChange = [&](TObject*) { ++changes; };
    edit.SetText("ep01.srt");
    edit.SetText("ep01.srt");
    EXPECT_EQ(changes, 1);
    edit.SetText("");
    EXPECT_EQ(changes, 2);
    edit.SetText("");
    EXPECT_EQ(changes, 2);
}

// Bytes given to SetText come back unchanged from Text(), while Qt's text() shows them decoded.
// Once a key is typed, the text is rebuilt from what the edit shows, so Text() turns into the
// UTF-8 of the shown word with the typed "1" after it.
TEST(Edit, KeepsBytesUntilTheUserTypesAndTypedTextIsUtf8)
{
    App();
    TEdit edit;
    int changes = 0;
    edit.OnChange = [&](TObject*) { ++changes; };
    const std::string cp1251 = "\xD1\xE5\xF0\xE8\xFF"; // "Серия"
    edit.SetText(cp1251);
    EXPECT_EQ(edit.Text(), cp1251);
    EXPECT_EQ(edit.text(), QString::fromUtf8("Серия"));
    // SetText above already ran the handler once; resetting makes the check below count only the
    // typed key.
    changes = 0;
    edit.show();
    edit.setFocus();
    // end(false) puts the cursor at the end without selecting, so the typed "1" is appended
    // instead of replacing the text.
    edit.end(false);
    QTest::keyClicks(&edit, "1");
    EXPECT_EQ(changes, 1);
    // These are UTF-8 bytes, not the cp1251 ones given above: the user's edit replaced the kept
    // bytes with the shown text.
    EXPECT_EQ(edit.Text(), "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB8\xD1\x8F" "1");
}

TEST(Edit, LongTextsComeBackWhole)
{
    App();
    // 40000 is above QLineEdit's default maximum length of 32767. Both the edit and the combo box
    // must still return the text whole.
    const std::string name(40000, 'a');
    TEdit edit;
    edit.SetText(name);
    EXPECT_EQ(edit.Text(), name);
    TComboBox combo;
    combo.SetText(name);
    EXPECT_EQ(combo.Text(), name);
}

// Return and keypad Enter both reach the handler as VK_RETURN, and the A key arrives as the
// uppercase ASCII code 'A'.
TEST(Edit, KeyHandlerGetsTheVirtualKeyCode)
{
    App();
    TEdit edit;
    std::vector<uint16_t> keys;
    // The key comes by reference, so a handler could change it; here it is only recorded.
    edit.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { keys.push_back(key); };
    edit.show();
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Enter);
    QTest::keyClick(&edit, Qt::Key_A);
    const std::vector<uint16_t> expected{VK_RETURN, VK_RETURN, 'A'};
    EXPECT_EQ(keys, expected);
}

TEST(Memo, LinesFollowTheLineBreakRule)
{
    App();
    TMemo memo;
    // In "a\n\rb" the LF and the CR each end a line, so an empty line sits between a and b. The
    // shown plain text has one "\n" for each break.
    memo.SetText("a\n\rb");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(memo.toPlainText(), "a\n\nb");
    // A CR LF pair is a single break, and the break after "b" adds no empty last line.
    memo.SetText("a\r\nb\r\n");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"a", "b"}));
    // An empty text gives no lines at all, not one empty line.
    memo.SetText("");
    EXPECT_TRUE(memo.Lines().empty());
}

// SetLines from code runs no change handler. After the user types at the end, only the line typed
// into is rebuilt from the shown text; the untouched first line keeps its cp1251 bytes.
TEST(Memo, SetFromCodeRunsNoHandlerAndKeepsUntouchedLinesAsBytes)
{
    App();
    TMemo memo;
    int changes = 0;
    memo.OnChange = [&](TObject*) { ++changes; };
    memo.SetLines({"\xCE\xE4\xE8\xED", "two"}); // "Один" in cp1251
    EXPECT_EQ(changes, 0);
    memo.show();
    memo.setFocus();
    // The cursor goes to the end so that "!" lands on "two", leaving the first line untouched.
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, "!");
    // At least one change is required; the test does not fix how many times one key press runs the
    // handler.
    EXPECT_GE(changes, 1);
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"\xCE\xE4\xE8\xED", "two!"}));
}

// Each case gives the memo old lines as bytes, then replaces the whole shown text. Each shown line
// that matches an unused old line gets that old line's bytes back, wherever it now sits. Any other
// line comes back as the UTF-8 of what is shown.
TEST(Memo, LinesTheUserLeftKeepTheirBytesWhereverTheyMove)
{
    App();
    // cp1251 lines, and what the memo shows of them.
    const std::string title = "Style: \xC7\xE0\xE3\xEE\xEB\xEE\xE2\xEE\xEA,Arial"; // "Заголовок"
    const std::string sign = "Style: \xCD\xE0\xE4\xEF\xE8\xF1\xFC,Arial";         // "Надпись"
    const char* titleShown = "Style: Заголовок,Arial";
    const char* signShown = "Style: Надпись,Arial";
    // This UTF-8 spelling is expected wherever a shown line has no old line left to take bytes
    // from.
    const std::string signTyped = signShown; // UTF-8, as the user types it
    // what labels the case in the trace, old goes to SetLines, shown is the UTF-8 text put in the
    // memo, and lines is what Lines() must return.
    struct Case {
        const char* what;
        std::vector<std::string> old;
        std::string shown;
        std::vector<std::string> lines;
    };
    // For "a line copied", old holds one sign line and the shown text holds it twice. The first
    // copy takes the cp1251 bytes; the second finds no unused old line and comes back as
    // signTyped.
    const Case cases[] = {
        {"a line added above", {title, "b"}, std::string("new\n") + titleShown + "\nb", {"new", title, "b"}},
        {"a line removed above", {"a", title, sign}, std::string(titleShown) + "\n" + signShown, {title, sign}},
        {"two lines swapped", {title, sign}, std::string(signShown) + "\n" + titleShown, {sign, title}},
        {"repeated lines under a new one", {sign, sign}, std::string("x\n") + signShown + "\n" + signShown,
         {"x", sign, sign}},
        // One old line gives its bytes once: a further copy is new text.
        {"a line copied", {sign}, std::string(signShown) + "\n" + signShown, {sign, signTyped}},
        {"a line changed", {sign, title}, std::string(signShown) + "!\n" + titleShown, {signTyped + "!", title}},
    };
    // Each case gets a fresh memo, so no kept bytes carry over from the previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMemo memo;
        memo.SetLines(c.old);
        // setPlainText replaces all the shown text at once; Lines() then matches each shown line
        // against the old ones.
        memo.setPlainText(QString::fromUtf8(c.shown.c_str()));
        EXPECT_EQ(memo.Lines(), c.lines);
    }
}

// Types one character as a keyboard layout would send it (QTest's key clicks know ASCII only).
void TypeChar(QWidget* widget, QChar ch)
{
    // The key code is 0 and the character travels only as the event's text, so any Unicode
    // character can be typed. Both events are delivered synchronously through sendEvent.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// The title line holds a no-break space or a Unicode line or paragraph separator. It keeps its
// bytes while a later line is edited and while it moves down. Once typed into, it comes back as
// the memo shows it: a no-break space turns into UTF-8 C2 A0, even from cp1251 A0, and a separator
// turns into a break that splits the line in two.
TEST(Memo, LinesWithANoBreakSpaceOrALineSeparatorKeepTheirBytesWhileTheUserLeavesThem)
{
    App();
    struct Case {
        const char* what;
        std::string bytes;
        // The line once the user adds "x" to its end: as the memo shows it.
        std::vector<std::string> edited;
    };
    const Case cases[] = {
        {"cp1251 no-break space", "\xA0", {"Title: ep\xC2\xA0" "01x"}},
        {"UTF-8 no-break space", "\xC2\xA0", {"Title: ep\xC2\xA0" "01x"}},
        {"UTF-8 line separator", "\xE2\x80\xA8", {"Title: ep", "01x"}},
        {"UTF-8 paragraph separator", "\xE2\x80\xA9", {"Title: ep", "01x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // "01" is the only occurrence of that text in the memo, so the find below lands on this
        // line.
        const std::string title = "Title: ep" + c.bytes + "01";
        TMemo memo;
        memo.SetLines({"[Script Info]", title, "ScriptType: v4.00+"});
        memo.show();
        memo.setFocus();
        // A line below it changed.
        memo.moveCursor(QTextCursor::End);
        QTest::keyClicks(&memo, "!");
        EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"[Script Info]", title, "ScriptType: v4.00+!"}));
        // A line added above it, so that it moves down.
        memo.moveCursor(QTextCursor::Start);
        QTest::keyClicks(&memo, "; new");
        QTest::keyClick(&memo, Qt::Key_Return);
        EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"; new", "[Script Info]", title, "ScriptType: v4.00+!"}));
        // Edited itself, it is taken as the memo shows it.
        QTextCursor end = memo.document()->find("01");
        end.clearSelection();
        memo.setTextCursor(end);
        QTest::keyClicks(&memo, "x");
        // The expected edited part is spliced between the lines around it; for the separator cases
        // it adds two entries.
        std::vector<std::string> lines{"; new", "[Script Info]"};
        lines.insert(lines.end(), c.edited.begin(), c.edited.end());
        lines.push_back("ScriptType: v4.00+!");
        EXPECT_EQ(memo.Lines(), lines);
    }
}

// The no-break space typed through TypeChar is kept as UTF-8. Shift+Return, which QTextEdit turns
// into a line separator rather than a new paragraph, still counts as a line break in Lines().
TEST(Memo, ATypedNoBreakSpaceIsKeptAsUtf8AndABreakWithShiftIsALineBreak)
{
    App();
    TMemo memo;
    memo.SetLines({"Title: ep"});
    memo.show();
    memo.setFocus();
    memo.moveCursor(QTextCursor::End);
    TypeChar(&memo, QChar(0x00A0));
    QTest::keyClicks(&memo, "01");
    EXPECT_EQ(memo.Lines(), std::vector<std::string>{"Title: ep\xC2\xA0" "01"});
    QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&memo, "Original Script: x");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"Title: ep\xC2\xA0" "01", "Original Script: x"}));
    // A break typed at the very end adds no empty line, as in a text given to the memo.
    QTest::keyClick(&memo, Qt::Key_Return);
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"Title: ep\xC2\xA0" "01", "Original Script: x"}));
}

// Setting the state the box already has runs no handler: false at the start and the second true
// are both skipped. A user click toggles the box back to unchecked and is the second change.
TEST(CheckBox, RunsTheChangeHandlerOnEveryChangeOfState)
{
    App();
    TCheckBox box;
    int changes = 0;
    box.OnChange = [&](TObject*) { ++changes; };
    box.SetChecked(false);
    EXPECT_EQ(changes, 0);
    box.SetChecked(true);
    box.SetChecked(true);
    EXPECT_EQ(changes, 1);
    box.show();
    // The click lands 6 pixels from the left edge at half height, and the test expects it to
    // toggle the box.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2));
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(changes, 2);
}

// Text set before any items survives SetItems, with no match and so index -1. SetText picks an
// item by ASCII case folding but keeps its own spelling. Deleting the matched item drops the index
// to -1 but leaves the text. None of these calls from code runs OnChange.
TEST(ComboBox, CodeRunsNoHandlerAndTheIndexFollowsTheTextIgnoringAsciiCase)
{
    App();
    TComboBox combo;
    int changes = 0;
    combo.OnChange = [&](TObject*) { ++changes; };
    combo.SetText("(не выбран)");
    combo.SetItems({"BD_ep01", "TV_ep01"});
    EXPECT_EQ(combo.Text(), "(не выбран)");
    EXPECT_EQ(combo.ItemIndex(), -1);
    combo.SetItemIndex(1);
    EXPECT_EQ(combo.Text(), "TV_ep01");
    EXPECT_EQ(combo.ItemIndex(), 1);
    // An out-of-range index and -1 both leave the text as it was.
    combo.SetItemIndex(5);
    combo.SetItemIndex(-1);
    EXPECT_EQ(combo.Text(), "TV_ep01");
    combo.SetText("bd_EP01");
    EXPECT_EQ(combo.ItemIndex(), 0);
    EXPECT_EQ(combo.Text(), "bd_EP01");
    combo.Add("more");
    // Item 0 was the one the text matched; after it goes, "more" does not match, so the index
    // becomes -1 while the text stays.
    combo.Delete(0);
    EXPECT_EQ(combo.Text(), "bd_EP01");
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(changes, 0);
    combo.Clear();
    EXPECT_EQ(combo.Count(), 0);
    // Unlike Delete, Clear also empties the text.
    EXPECT_EQ(combo.Text(), "");
}

// The list boxes find a text among their items by the same look-up.
TEST(ComboBox, AnItemSpeltAsTheTextIsChosenBeforeOneEqualToItIgnoringCase)
{
    // An item spelt byte for byte as the text wins, wherever it sits. Otherwise the first item
    // equal to the text with ASCII letters folded wins. For example, items {"ep01", "EP01"} with
    // "Ep01" have no exact match, and "ep01" at index 0 is the first folded match.
    App();
    struct Case {
        std::vector<std::string> items;
        std::string text;
        int index;
    };
    const Case cases[] = {
        {{"ep01", "EP01"}, "EP01", 1},
        {{"ep01", "EP01"}, "ep01", 0},
        {{"EP01", "ep01"}, "ep01", 1},
        // Without an item spelt so, the first equal to it ignoring ASCII case.
        {{"ep01", "EP01"}, "Ep01", 0},
        {{"EP01", "ep01"}, "eP01", 0},
        {{"BD_ep01", "TV_ep01"}, "tv_EP01", 1},
        {{"ep01", "EP01"}, "ep02", -1},
        {{}, "ep01", -1},
        // Only ASCII letters fold: cp1251 "Серия" and "серия" are two names.
        {{"\xD1\xE5\xF0\xE8\xFF", "\xF1\xE5\xF0\xE8\xFF"}, "\xF1\xE5\xF0\xE8\xFF", 1},
        {{"\xD1\xE5\xF0\xE8\xFF"}, "\xF1\xE5\xF0\xE8\xFF", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TComboBox combo;
        combo.SetItems(c.items);
        combo.SetText(c.text);
        EXPECT_EQ(combo.ItemIndex(), c.index);
        // IndexOf gives the same answer as the index SetText chose, and both list box kinds below
        // must agree with it.
        EXPECT_EQ(combo.IndexOf(c.text), c.index);
        EXPECT_EQ(combo.Text(), c.text);
        TListBox list;
        TCheckListBox checkList;
        list.SetItems(c.items);
        checkList.SetItems(c.items);
        EXPECT_EQ(list.IndexOf(c.text), c.index);
        EXPECT_EQ(checkList.IndexOf(c.text), c.index);
    }
}

// Data set for an item moves with it when an earlier item is deleted, and an item added without
// data has "". IndexOf searches item texts only, so a data string is not found. An out-of-range
// index throws EStringListError both when reading and when setting.
TEST(ComboBox, AnItemsDataGoesWithItAndIsNotItsText)
{
    App();
    TComboBox combo;
    combo.SetItems({"x.tlx", "x.TLX"});
    combo.SetItemData(0, "/rip/x.tlx");
    combo.SetItemData(1, "/rip/x.TLX");
    combo.Add("y");
    EXPECT_EQ(combo.ItemData(2), "");
    combo.Delete(0);
    EXPECT_EQ(combo.Items(), (std::vector<std::string>{"x.TLX", "y"}));
    EXPECT_EQ(combo.ItemData(0), "/rip/x.TLX");
    EXPECT_EQ(combo.IndexOf("/rip/x.TLX"), -1);
    // After Delete(0) only two items remain, so index 2 is out of range.
    EXPECT_THROW(combo.ItemData(2), EStringListError);
    EXPECT_THROW(combo.SetItemData(-1, "z"), EStringListError);
}

// A pick or a typed text must keep the item spelt exactly so, even though the other item equals it
// with case folded. This holds both while typing and after focus leaves.
TEST(ComboBox, APickOrTypedTextOfOneOfTwoNamesAlikeButForCaseStaysThatOne)
{
    App();
    TComboBox combo;
    combo.SetItems({"ep01", "EP01"});
    combo.SetItemIndex(0);
    combo.show();
    combo.activateWindow();
    combo.setFocus();
    // Emitting activated directly acts as a pick without opening the popup.
    emit combo.activated(1); // a pick from the drop-down list
    EXPECT_EQ(combo.Text(), "EP01");
    EXPECT_EQ(combo.ItemIndex(), 1);
    // Everything is selected first so the typed text replaces the current one.
    combo.lineEdit()->selectAll();
    QTest::keyClicks(combo.lineEdit(), "ep01");
    EXPECT_EQ(combo.ItemIndex(), 0);
    // Qt looks the text up again when the focus leaves.
    combo.clearFocus();
    EXPECT_EQ(combo.Text(), "ep01");
    EXPECT_EQ(combo.ItemIndex(), 0);
    combo.setFocus();
    combo.lineEdit()->selectAll();
    QTest::keyClicks(combo.lineEdit(), "EP01");
    combo.clearFocus();
    EXPECT_EQ(combo.Text(), "EP01");
    EXPECT_EQ(combo.ItemIndex(), 1);
}

// Each typed key runs OnChange. "tv" is only part of an item, so the index stays -1; completing it
// to "tv_EP01" makes item 1 match with case folded. A pick from the list runs OnChange once, with
// the picked item's text.
TEST(ComboBox, TypingAndPickingRunTheHandler)
{
    App();
    TComboBox combo;
    combo.SetItems({"BD_ep01", "TV_ep01"});
    std::vector<std::string> seen;
    combo.OnChange = [&](TObject*) { seen.push_back(combo.Text()); };
    combo.show();
    combo.setFocus();
    QTest::keyClicks(combo.lineEdit(), "tv");
    // Two keys typed means two calls; ASSERT is used because seen.back() below needs a non-empty
    // vector.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back(), "tv");
    EXPECT_EQ(combo.ItemIndex(), -1);
    QTest::keyClicks(combo.lineEdit(), "_EP01");
    EXPECT_EQ(combo.ItemIndex(), 1);
    seen.clear();
    emit combo.activated(0); // a pick from the drop-down list
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "BD_ep01");
    EXPECT_EQ(combo.ItemIndex(), 0);
    // Enter adds nothing to the items.
    QTest::keyClicks(combo.lineEdit(), "x");
    // An editable QComboBox inserts the entered text on Return by default; here the count stays 2.
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo.Count(), 2);
}

// Items and text keep their cp1251 bytes, while the line edit shows them decoded.
TEST(ComboBox, KeepsCp1251BytesOfItemsAndText)
{
    App();
    TComboBox combo;
    const std::string cp1251 = "\xD1\xE5\xF0\xE8\xFF.srt";
    combo.SetItems({cp1251});
    combo.SetItemIndex(0);
    EXPECT_EQ(combo.Text(), cp1251);
    EXPECT_EQ(combo.Item(0), cp1251);
    EXPECT_EQ(combo.lineEdit()->text(), QString::fromUtf8("Серия.srt"));
}

} // namespace
} // namespace tl
