// The event-loop guard: errors no command caught reach the error box; OK goes on.
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

#include "QtEnvironment.h"
#include "platform/Exceptions.h"
#include "windows/controls/Buttons.h"
#include "windows/controls/Guard.h"
#include "windows/controls/Lists.h"

namespace tl {
namespace {

using test::App;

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
    ++after;
    EXPECT_EQ(ErrorBox::Count(), before + 1);
    EXPECT_EQ(ErrorBox::LastMessage(), "Unable to open file \"a.tlx\".");
    EXPECT_EQ(after, 1);
}

TEST(Guard, TheRealErrorBoxShowsThePlainMessageWithOkAndCancel)
{
    App();
    TButton button;
    button.OnClick = [](TObject*) { throw EConvertError("\"<i>12\" is an invalid integer"); };
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::StandardButtons buttons;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        text = box->text();
        format = box->textFormat();
        buttons = box->standardButtons();
        box->button(QMessageBox::Ok)->click();
    });
    button.click();
    ASSERT_TRUE(seen);
    EXPECT_EQ(text, QString::fromUtf8("\"<i>12\" is an invalid integer."));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(buttons, QMessageBox::Ok | QMessageBox::Cancel);
}

TEST(Guard, TheFinalErrorBoxShowsThePlainMessageWithOkAloneAndIsCountedByTheHook)
{
    App();
    QString text;
    QMessageBox::StandardButtons buttons;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        text = box->text();
        buttons = box->standardButtons();
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        box->button(QMessageBox::Ok)->click();
    });
    const int before = ErrorBox::Count();
    ShowFinalError("Unable to create file \"<i>.tlx\".");
    ASSERT_TRUE(seen);
    EXPECT_EQ(text, QString::fromUtf8("Unable to create file \"<i>.tlx\"."));
    EXPECT_EQ(buttons, QMessageBox::Ok);
    EXPECT_EQ(ErrorBox::Count(), before + 1);

    // Answered by the hook, it returns at once; a Cancel there is only an OK.
    ErrorBox::SetNextAnswer(ErrorBox::Answer::Cancel);
    ShowFinalError("Unable to create file \"b.tlx\".");
    EXPECT_EQ(ErrorBox::Count(), before + 2);
    EXPECT_EQ(ErrorBox::LastMessage(), "Unable to create file \"b.tlx\".");
}

TEST(Guard, MessageTextsOfEveryKindOfError)
{
    auto textOf = [](auto error) { return UncaughtErrorText(std::make_exception_ptr(error)); };
    EXPECT_EQ(textOf(Exception("Список выходных SRT пуст!")), "Список выходных SRT пуст!.");
    EXPECT_EQ(textOf(Exception("Already ends.")), "Already ends.");
    EXPECT_EQ(textOf(Exception("")), ".");
    EXPECT_EQ(textOf(std::runtime_error("bad things")), "bad things.");
    EXPECT_EQ(textOf(42), "Unknown error.");
}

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
