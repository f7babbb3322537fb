// The event-loop guard: errors no command caught reach the error box; OK goes on.
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "QtEnvironment.h"
#include "platform/Exceptions.h"
#include "windows/controls/Buttons.h"
#include "windows/controls/Guard.h"
#include "windows/controls/Lists.h"

namespace tl {
namespace {

using test::App;

// The exception thrown by the click handler does not leave mouseClick. It reaches the error box
// once, with a full stop added. Answered OK, control comes back to the test.
TEST(Guard, AnErrorFromAClickIsShownWithAFinalFullStopAndOkGoesOn)
{
    App();
    TButton button;
    int after = 0;
    button.OnClick = [&](TObject*) {
        throw EFOpenError("Unable to open file \"a.tlx\"");
    };
    button.show();
    const int before = ErrorBox::Count();
    ErrorBox::SetNextAnswer(ErrorBox::Answer::Ok);
    QTest::mouseClick(&button, Qt::LeftButton);
    // This line runs only because the exception did not propagate out of mouseClick.
    ++after;
    EXPECT_EQ(ErrorBox::Count(), before + 1);
    EXPECT_EQ(ErrorBox::LastMessage(), "Unable to open file \"a.tlx\".");
    EXPECT_EQ(after, 1);
}

// What a real box showed: `show` opens it, and OK closes it as soon as it is open.
struct SeenBox {
    bool seen = false;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::StandardButtons buttons;
};
// The zero-delay timer can only fire once an event loop runs while show() is inside the box. It
// records the box's text, format and buttons, then clicks OK. If no modal QMessageBox is active,
// seen stays false.
SeenBox SeeRealBox(const std::function<void()>& show)
{
    App();
    SeenBox box;
    QTimer::singleShot(0, [&box] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        box = {true, shown->text(), shown->textFormat(), shown->standardButtons()};
        shown->button(QMessageBox::Ok)->click();
    });
    show();
    return box;
}

TEST(Guard, TheRealErrorBoxShowsThePlainMessageWithOkAndCancel)
{
    TButton button;
    // The "<i>" checks that the text is shown as plain text; with AutoText it could be read as
    // markup.
    button.OnClick = [](TObject*) { throw EConvertError("\"<i>12\" is an invalid integer"); };
    const SeenBox box = SeeRealBox([&button] { button.click(); });
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.text, QString::fromUtf8("\"<i>12\" is an invalid integer."));
    EXPECT_EQ(box.format, Qt::PlainText);
    EXPECT_EQ(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
}

TEST(Guard, TheFinalErrorBoxShowsThePlainMessageWithOkAloneAndIsCountedByTheHook)
{
    const int before = ErrorBox::Count();
    const SeenBox box = SeeRealBox([] { ShowFinalError("Unable to create file \"<i>.tlx\"."); });
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.text, QString::fromUtf8("Unable to create file \"<i>.tlx\"."));
    EXPECT_EQ(box.format, Qt::PlainText);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(ErrorBox::Count(), before + 1);

    // Answered by the hook, it returns at once; a Cancel there is only an OK.
    ErrorBox::SetNextAnswer(ErrorBox::Answer::Cancel);
    ShowFinalError("Unable to create file \"b.tlx\".");
    EXPECT_EQ(ErrorBox::Count(), before + 2);
    EXPECT_EQ(ErrorBox::LastMessage(), "Unable to create file \"b.tlx\".");
}

TEST(Guard, MessageTextsOfEveryKindOfError)
{
    // A full stop is added unless the text already ends with one; an empty message becomes ".". A
    // thrown value that is not an exception, such as 42, gives "Unknown error.".
    auto textOf = [](auto error) { return UncaughtErrorText(std::make_exception_ptr(error)); };
    EXPECT_EQ(textOf(Exception("Список выходных SRT пуст!")), "Список выходных SRT пуст!.");
    EXPECT_EQ(textOf(Exception("Already ends.")), "Already ends.");
    EXPECT_EQ(textOf(Exception("")), ".");
    EXPECT_EQ(textOf(std::runtime_error("bad things")), "bad things.");
    EXPECT_EQ(textOf(42), "Unknown error.");
}

// SetItemIndex runs the handler from code, so the handler's exception reaches the caller and no
// error box is counted.
TEST(Guard, AHandlerRunByCodeLeavesItsErrorToTheCaller)
{
    App();
    TListBox list;
    list.SetItems({"a"});
    list.OnSelectionChange = [](TObject*, bool) { throw EConvertError("\"x\" is an invalid integer"); };
    const int before = ErrorBox::Count();
    EXPECT_THROW(list.SetItemIndex(0), EConvertError);
    EXPECT_EQ(ErrorBox::Count(), before);
}

} // namespace
} // namespace tl
