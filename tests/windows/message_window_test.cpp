// The message window and the wait of ShowMessageWindow.
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <stdexcept>

#include "QtEnvironment.h"
#include "platform/Exceptions.h"
#include "windows/MainUnit.h"
#include "windows/MessageWindow.h"
#include "windows/controls/Buttons.h"
#include "windows/controls/Guard.h"

namespace tl {
namespace {

using test::App;

// BitBtn1 is the message window's close button, the one with no text.
void ClickClose(TForm2* window) { QTest::mouseClick(window->BitBtn1, Qt::LeftButton); }

// Runs `step` as soon as the wait has started.
void WhileWaiting(std::function<void()> step) { test::WhenMessageShows(std::move(step)); }

// "\n\r" between lines is two breaks, each adding an empty line. "\r\n" is one break, and the
// final one adds no empty line. Once the wait ends, Form2 is null again.
TEST(MessageWindow, LfCrBetweenLinesShowsEmptyLinesAndCrLfShowsNone)
{
    App();
    const std::string lfcr =
        "Чего собирать-то?..\n\rВыбери сначала папку,\n\rв которой лежат субтитры\n\rи хотя бы один файл сценария.";
    std::vector<std::string> lines;
    WhileWaiting([&] {
        lines = Form2->Memo1->Lines();
        EXPECT_EQ(Form2->Caption(), "Ась?..");
        ClickClose(Form2);
    });
    // This returns only after the step above clicks close, so lines is filled by then.
    ShowMessageWindow("Ась?..", lfcr);
    EXPECT_EQ(lines, (std::vector<std::string>{"Чего собирать-то?..", "", "Выбери сначала папку,", "",
                                               "в которой лежат субтитры", "", "и хотя бы один файл сценария."}));

    WhileWaiting([&] {
        lines = Form2->Memo1->Lines();
        ClickClose(Form2);
    });
    ShowMessageWindow("x", "first\r\nsecond\r\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Form2, nullptr);
}

// The window is fixed at 505 by 118, since its minimum size equals its maximum. The memo fills the
// top 64 pixels and the button sits below it. Centring allows 1 pixel for integer rounding.
TEST(MessageWindow, HasItsFormsLayoutCentredOnTheScreen)
{
    App();
    WhileWaiting([] {
        TForm2* w = Form2;
        EXPECT_EQ(w->size(), QSize(505, 118));
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        EXPECT_TRUE(w->windowFlags() & Qt::Dialog);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->Memo1->geometry(), QRect(0, 0, 505, 64));
        EXPECT_EQ(w->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_FALSE(w->Memo1->isReadOnly());
        EXPECT_EQ(w->Memo1->palette().color(QPalette::Base), w->palette().color(QPalette::Button));
        EXPECT_EQ(w->BitBtn1->geometry(), QRect(168, 72, 152, 40));
        EXPECT_EQ(w->BitBtn1->text(), "");
        EXPECT_EQ(w->BitBtn1->iconSize(), QSize(32, 32));
        EXPECT_EQ(test::FocusChain(w->Memo1, 2), (std::vector<QWidget*>{w->Memo1, w->BitBtn1}));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_LE(std::abs(w->frameGeometry().center().x() - screen.center().x()), 1);
        EXPECT_LE(std::abs(w->frameGeometry().center().y() - screen.center().y()), 1);
        ClickClose(w);
    });
    ShowMessageWindow("Скрипт не загружен!", "");
}

// Closing through the window handle ends the wait just as the button does, clears Form2 and leaves
// no visible TForm2.
TEST(MessageWindow, TheWindowManagersCloseEndsTheWaitAsTheButtonDoes)
{
    App();
    bool closedByManager = false;
    WhileWaiting([&] {
        ASSERT_NE(Form2->windowHandle(), nullptr);
        Form2->windowHandle()->close(); // what the close button of the title bar sends
        closedByManager = true;
    });
    ShowMessageWindow("СБОРКА ПРЕРВАНА!", "Список выходных SRT пуст!");
    EXPECT_TRUE(closedByManager);
    EXPECT_EQ(Form2, nullptr);
    EXPECT_EQ(test::VisibleWindowsOf<TForm2>(), 0);
}

// older and newer hold the windows Form2 pointed to during the outer and inner waits; events
// records the order in which the calls return.
struct TwoMessages {
    TForm2* older = nullptr;
    TForm2* newer = nullptr;
    std::vector<std::string> events;
};

// Opens a second message from inside the first one's wait and closes the one `pick` chooses.
void RunTwoMessages(TwoMessages& m, bool closeNewer)
{
    // The second message opens from inside the first one's wait. Closing either window ends both
    // waits, the inner one first.
    WhileWaiting([&m, closeNewer] {
        m.older = Form2;
        WhileWaiting([&m, closeNewer] {
            m.newer = Form2;
            ClickClose(closeNewer ? m.newer : m.older);
        });
        ShowMessageWindow("second", "B");
        m.events.push_back("inner returned");
    });
    ShowMessageWindow("first", "A");
    m.events.push_back("outer returned");
}

// After the newer is closed, both calls have returned and Form2 is null, yet the older window is
// still shown; its own button only hides it.
TEST(MessageWindow, ClosingTheNewerOfTwoEndsBothWaitsAndTheOlderStays)
{
    App();
    TwoMessages m;
    RunTwoMessages(m, true);
    EXPECT_EQ(m.events, (std::vector<std::string>{"inner returned", "outer returned"}));
    EXPECT_TRUE(m.older->isVisible());
    EXPECT_EQ(Form2, nullptr);
    ClickClose(m.older); // changes nothing more
    EXPECT_FALSE(m.older->isVisible());
    EXPECT_EQ(Form2, nullptr);
}

TEST(MessageWindow, ClosingTheOlderOfTwoEndsBothWaitsAndTheNewerStays)
{
    App();
    TwoMessages m;
    RunTwoMessages(m, false);
    EXPECT_EQ(m.events, (std::vector<std::string>{"inner returned", "outer returned"}));
    EXPECT_TRUE(m.newer->isVisible());
    EXPECT_EQ(Form2, nullptr);
    ClickClose(m.newer);
    EXPECT_EQ(test::VisibleWindowsOf<TForm2>(), 0);
}

// The wait keeps events flowing to other windows: a click on another button during it reaches that
// button's handler.
TEST(MessageWindow, OtherWindowsKeepWorkingWhileItWaits)
{
    App();
    TButton other;
    other.show();
    int clicks = 0;
    other.OnClick = [&](TObject*) { ++clicks; };
    WhileWaiting([&] {
        QTest::mouseClick(&other, Qt::LeftButton);
        ClickClose(Form2);
    });
    ShowMessageWindow("a", "b");
    EXPECT_EQ(clicks, 1);
}

// A command that an event starts (a click) has done its work before its messages wait, one
// after the other in the order asked for; a command clicked during a wait is a command of its
// own, whose message waits as it returns. A failure of the command is shown after its messages.
TEST(MessageWindow, AMessageAskedForByACommandWaitsOnceTheCommandHasReturned)
{
    App();
    TButton first;
    TButton second;
    first.show();
    second.show();
    std::vector<std::string> events;
    const int boxes = ErrorBox::Count();
    second.OnClick = [&](TObject*) {
        ShowMessageWindow("second", "C");
        events.push_back("second returns");
    };
    first.OnClick = [&](TObject*) {
        ShowMessageWindow("first", "A");
        ShowMessageWindow("first again", "B");
        events.push_back("first returns");
        throw Exception("failed");
    };
    test::WhenMessageShows([&] {
        TForm2* shown = Form2;
        events.push_back("waits on " + Form2->Caption());
        test::WhenMessageShows([&] {
            events.push_back("waits on " + Form2->Caption());
            ClickClose(Form2);
        });
        QTest::mouseClick(&second, Qt::LeftButton);
        events.push_back("second done");
        test::WhenMessageShows([&] {
            events.push_back("waits on " + Form2->Caption());
            events.push_back("boxes: " + std::to_string(ErrorBox::Count() - boxes));
            ClickClose(Form2);
        });
        ClickClose(shown);
    });
    ErrorBox::SetNextAnswer(ErrorBox::Answer::Ok);
    QTest::mouseClick(&first, Qt::LeftButton);
    // first's handler finishes before any message waits. During the "first" wait, the click on
    // second runs second's handler to its end, then "second" waits. After "first" closes, "first
    // again" waits with no error box shown yet. The box for "failed" comes only after that.
    EXPECT_EQ(events, (std::vector<std::string>{"first returns", "waits on first", "second returns",
                                                "waits on second", "second done", "waits on first again",
                                                "boxes: 0"}));
    EXPECT_EQ(ErrorBox::Count(), boxes + 1);
    EXPECT_EQ(ErrorBox::LastMessage(), "failed.");
    EXPECT_EQ(Form2, nullptr);
}

} // namespace
} // namespace tl
