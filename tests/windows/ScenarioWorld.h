#pragma once
// A developer window over scenario files in a scratch folder: writing the files, opening them
// through the scenario menu's dialog, and reading back what the files hold on disk.
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QtEnvironment.h"
#include "storage/TeXtruct.h"
#include "windows/DeveloperWindow.h"
#include "windows/MainUnit.h"
#include "windows/MessageWindow.h"
#include "windows/ProgressWindow.h"
#include "windows/controls/Dialogs.h"

namespace tl::test {

// "из" of a segment line: the cp1251 bytes of the fixed layout.
inline const std::string kFrom = ",  \xE8\xE7: ";

// A source script, phrases (start, duration): (1000, 2000) (5000, 1000) (6000, 500) (20000, 1000).
inline const char* const kSource = "1\n00:00:01,000 --> 00:00:03,000\nOne\n\n"
                                   "2\n00:00:05,000 --> 00:00:06,000\nTwo\n\n"
                                   "3\n00:00:06,000 --> 00:00:06,500\nThree\n\n"
                                   "4\n00:00:20,000 --> 00:00:21,000\nFour\n";
// A reference script, phrases: (2000, 3000) (5000, 4000) (12000, 12000).
inline const char* const kReference = "1\n00:00:02,000 --> 00:00:05,000\nUno\n\n"
                                      "2\n00:00:05,000 --> 00:00:09,000\nDos\n\n"
                                      "3\n00:00:12,000 --> 00:00:24,000\nTres\n";

class ScenarioWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        form = std::make_unique<TForm1>();
        // Past start-up: showing it must not choose a mode again.
        form->FActivated = true;
        Form1 = form.get();
        ActiveForm = form.get();
    }
    void TearDown() override
    {
        Form1 = nullptr;
        ActiveForm = nullptr;
    }

    // Writes a file of the scratch folder and gives its path.
    std::string Put(const std::string& name, const std::string& bytes) const
    {
        const std::string path = world / name;
        WriteFile(path, bytes);
        return path;
    }
    // Opens the file through "Подключить существующий..." and its dialog.
    void OpenScenario(const std::string& path)
    {
        FileDialogHook::SetNextAnswer(path);
        form->MenuItemProjectLoadClick(nullptr);
    }
    // A store read from the file as it is on disk now.
    static TTeXtruct OnDisk(const std::string& path) { return TTeXtruct::FromBytes(path, ReadFile(path)); }
    TTeXtruct ConfigOnDisk() const { return OnDisk(world.ConfigFile()); }

    void ShowWindow()
    {
        form->resize(800, 600);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        Pump();
    }

    // Types the text into the widget one key at a time, Cyrillic letters too (QTest's own key
    // clicks know ASCII only).
    static void Type(QWidget* widget, const char* text)
    {
        for (const QChar ch : QString::fromUtf8(text)) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &press);
            QApplication::sendEvent(widget, &release);
        }
    }

    // The rows of a list that are highlighted.
    static std::vector<int> Highlighted(const TCustomListBox* list)
    {
        std::vector<int> rows;
        for (int i = 0; i < list->Count(); ++i)
            if (list->Selected(i))
                rows.push_back(i);
        return rows;
    }

    struct Message {
        std::string caption;
        std::vector<std::string> lines;
        int count = 0;
    };
    // Until the test ends, every message window that opens is closed at once; the last one
    // is recorded.
    void CloseMessagesInto(Message& seen)
    {
        closer = std::make_unique<QTimer>();
        closer->setInterval(0);
        QObject::connect(closer.get(), &QTimer::timeout, [&seen] {
            if (Form2 == nullptr)
                return;
            seen.caption = Form2->Caption();
            seen.lines = Form2->Memo1->Lines();
            ++seen.count;
            Form2->BitBtn1->Click();
        });
        closer->start();
    }
    // Runs the step with every message window closed at once; gives what the messages showed.
    Message MessagesOf(const std::function<void()>& step)
    {
        Message seen;
        CloseMessagesInto(seen);
        step();
        Pump();
        closer.reset();
        return seen;
    }

    ScratchWorld world;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<QTimer> closer;
};

// An author at the real window, with a progress window for the build from the menu.
class AuthorWorld : public ScenarioWorld {
protected:
    void SetUp() override
    {
        ScenarioWorld::SetUp();
        progress = std::make_unique<TForm3>();
        Form3 = progress.get();
    }
    void TearDown() override
    {
        Form3 = nullptr;
        ScenarioWorld::TearDown();
    }
    // Focuses the row, as the keyboard does, and toggles its tick with the space bar.
    static void Tick(TCheckListBox* list, int row)
    {
        ASSERT_GE(row, 0);
        list->setFocus();
        list->setCurrentRow(row);
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_TRUE(list->Checked(row)) << row;
    }
    static void Tick(TCheckListBox* list, const std::string& name) { Tick(list, list->IndexOf(name)); }
    static void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers keys = {})
    {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, rect.center());
    }

    std::unique_ptr<TForm3> progress;
};

} // namespace tl::test
