// Commands during which other commands run: a command's message waits once it has done its
// work, and the build lets pending events run between its steps. Another command run meanwhile
// closes or replaces the scenario store; what the first one did stands, and nothing of it
// follows the wait into the window or the new store.
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ScenarioWorld.h"
#include "storage/Keys.h"
#include "windows/controls/Guard.h"

namespace tl {
namespace {

using test::kFrom;

// Two source phrases and three reference ones; marking the second source phrase and the third
// reference one asks for a scale of 12, which a segment from marks cuts to the limit.
const char* const kSource = "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:05,000 --> 00:00:06,000\nB\n";
const char* const kReference = "1\n00:00:02,000 --> 00:00:03,000\na\n\n2\n00:00:04,000 --> 00:00:05,000\nb\n\n"
                               "3\n00:00:12,000 --> 00:00:24,000\nc\n";

const std::string kSegA = "00:00:00,000..00:00:04,000, +00:00:01,000, x1.00000" + kFrom + "src.srt";
const std::string kSegB = "00:00:04,000..00:00:30,000, +00:00:02,000, x1.00000" + kFrom + "src.srt";
// The segment of those marks, its scale cut to the limit.
const std::string kClamped = "00:00:05,000..00:00:06,000, +00:00:07,000, x9.99990" + kFrom + "src.srt";

class WaitingCommands : public test::AuthorWorld {
protected:
    void SetUp() override
    {
        AuthorWorld::SetUp();
        Put("src.srt", kSource);
        Put("ref.srt", kReference);
        Put("bad.srt", "x\n");
        other = Put("other.tlx", Scenario("o.srt", "ActiveSource=src.srt\nRefSub=" + (world / "ref.srt"),
                                          {"o.srt"}, "o.srt=" + kSegB));
    }

    // A scenario showing `shown` with the keys `perOutput` of it, listing `outputs`, and the
    // lines `segments` in its section Rip.
    std::string Scenario(const std::string& shown, const std::string& perOutput,
                         const std::vector<std::string>& outputs, const std::string& segments,
                         const std::string& root = "") const
    {
        std::string list;
        for (const std::string& o : outputs)
            list += (list.empty() ? "" : "/") + o;
        return "[Root]\n" + root + "TabIndex=1\nCurrentDestFile=" + shown +
               "\nSelectedSourcesList=src.srt\n\n[Rip]\nScript List=" + list + "\n" + segments +
               "\n\n[" + shown + "]\n" + perOutput + "\n";
    }

    // Runs `command` in an event loop of its own (the old-format refusal ends the loop when the
    // command returns). The first time events run inside it, `meanwhile` runs and the message
    // window then open is closed: that is the wait the command goes on from. Any later message
    // is closed at once and counted.
    void RunWhileWaiting(const std::function<void()>& command, const std::function<void()>& meanwhile)
    {
        bool ran = false;
        QTimer step;
        step.setInterval(0);
        QObject::connect(&step, &QTimer::timeout, [&] {
            if (ran) {
                if (Form2 != nullptr) {
                    later.push_back(Form2->Caption());
                    Form2->BitBtn1->Click();
                }
                return;
            }
            ran = true;
            waitedOn = Form2 != nullptr ? Form2->Caption() : "(pending events)";
            meanwhile();
            if (Form2 != nullptr)
                Form2->BitBtn1->Click();
        });
        QTimer::singleShot(0, [&] {
            step.start();
            command();
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
    }

    std::string other;
    std::string waitedOn;
    std::vector<std::string> later;
};

// The other command: "Подключить существующий..." on a folder or a FIFO named as a scenario,
// which cannot be opened and leaves the open scenario open, or "Создать новый..." at the name of
// another scenario, which opens it (through the other dialog, so the name the waiting command was
// given stays as it was).
enum class Meanwhile { AFolder, AFifo, AnotherScenario };

TEST_F(WaitingCommands, AStoreKeptOrReplacedDuringTheWaitFindsTheCommandThatWaitedDone)
{
    struct Road {
        const char* name;
        const char* waitsOn;
        // The scenario the road starts in: opened by the command itself or before it.
        std::string scenario;
        bool opensIt;
        std::function<void()> command;
    };
    const std::string scripts = "ActiveSource=src.srt\nRefSub=" + (world / "ref.srt");
    const std::string build = Put(
        "build.tlx", Scenario("a.srt", "ActiveSource=src.srt", {"a.srt", "b.srt"},
                              "a.srt=" + kSegA + "\nb.srt=" + kSegB));
    const Road roads[] = {
        // The source the scenario shows cannot be read.
        {"source", "Скрипт не загружен!",
         Put("source.tlx", Scenario("a.srt", "ActiveSource=bad.srt", {"a.srt"}, "a.srt=" + kSegA)), true, {}},
        // Nor can its reference.
        {"reference", "Cкрипт не загружен!",
         Put("reference.tlx", Scenario("a.srt", "ActiveSource=src.srt\nRefSub=" + (world / "bad.srt"),
                                       {"a.srt"}, "a.srt=" + kSegA)), true, {}},
        {"old format", "Гомен насай... v_v",
         Put("old.tlx", Scenario("a.srt", scripts, {"a.srt"}, "a.srt=" + kSegA, "Rips=tv\n")), true, {}},
        // A segment from marks whose scale is cut to the limit, stored before its message.
        {"marks", "Облом!",
         Put("marks.tlx", Scenario("a.srt", scripts, {"a.srt"}, "a.srt=" + kSegA)), false,
         [this] {
             form->CheckListBox2->SetChecked(1, true);
             form->RefSubCheckBox->SetChecked(2, true);
             form->Button3->click();
         }},
        // Between the build's segments; its window is disabled then, but a window that is not
        // the build's one stays open to commands (the user window's switch to developer mode).
        {"build", "(pending events)", build, false, [this] { form->MenuItemExecute->trigger(); }},
    };
    const std::string folder = world / "folder.tlx";
    std::filesystem::create_directory(folder);
    const std::string fifo = world / "fifo.tlx";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    for (const Road& road : roads) {
        for (const Meanwhile what : {Meanwhile::AFolder, Meanwhile::AFifo, Meanwhile::AnotherScenario}) {
            const std::string opened = what == Meanwhile::AFolder ? folder
                                       : what == Meanwhile::AFifo ? fifo
                                                                  : other;
            SCOPED_TRACE(std::string(road.name) + " while opening " + opened);
            Project.reset(); // dropped unwritten: each road starts from its file as put
            std::filesystem::remove_all(world / "build");
            const std::string before = test::ReadFile(road.scenario);
            if (!road.opensIt)
                OpenScenario(road.scenario);
            const int boxes = ErrorBox::Count();
            waitedOn.clear();
            later.clear();
            RunWhileWaiting(
                [&] {
                    if (road.opensIt) {
                        FileDialogHook::SetNextAnswer(road.scenario);
                        form->MenuItemProjectLoad->trigger();
                    } else {
                        road.command();
                    }
                },
                [&] {
                    FileDialogHook::SetNextAnswer(opened);
                    if (what == Meanwhile::AnotherScenario) {
                        form->MenuItemNewProject->trigger();
                    } else {
                        ErrorBox::SetNextAnswer(ErrorBox::Answer::Ok);
                        form->MenuItemProjectLoad->trigger();
                    }
                });

            EXPECT_EQ(waitedOn, road.waitsOn);
            // An opening fills its output twice (as the output is selected, then as the rest
            // is filled), and each filling reports the script it cannot read.
            const bool twice = road.opensIt && std::string(road.name) != "old format";
            EXPECT_EQ(later, twice ? std::vector<std::string>{road.waitsOn} : std::vector<std::string>{});
            if (what != Meanwhile::AnotherScenario) {
                // Nothing was replaced: the scenario the road started in stays open and shown.
                EXPECT_EQ(ErrorBox::Count(), boxes + 1);
                EXPECT_EQ(ErrorBox::LastMessage(), "Unable to open file \"" + opened + "\".");
                ASSERT_NE(Project, nullptr);
                EXPECT_EQ(Project->FileName(), road.scenario);
                EXPECT_FALSE(form->Panel1->isHidden());
            } else {
                EXPECT_EQ(ErrorBox::Count(), boxes);
                ASSERT_NE(Project, nullptr);
                EXPECT_EQ(Project->FileName(), other);
                // The window is the other scenario's, as its opening filled it.
                EXPECT_EQ(form->ListBox1->Items(), std::vector<std::string>{"o.srt"});
                EXPECT_EQ(form->DestSRTNameEdit->Text(), "o.srt");
                EXPECT_EQ(form->ListBox2->Items(), std::vector<std::string>{kSegB});
                EXPECT_EQ(form->CheckListBox2->Count(), 2);
                EXPECT_EQ(form->RefSubCheckBox->Count(), 3);
                EXPECT_EQ(ConfigOnDisk().ReadStr(keys::CurrentProject), other);
                EXPECT_EQ(OnDisk(other).ReadStr(keys::SegmentsPath("o.srt")), kSegB);
            }
            // What the road started in holds what its command did before the wait, and nothing
            // after it: the clamped segment, and a build made every output from the scenario as
            // it stood when it began.
            const std::string segments =
                TTeXtruct::FromBytes(road.scenario, before).ReadStr(keys::SegmentsPath("a.srt"));
            EXPECT_EQ(OnDisk(road.scenario).ReadStr(keys::SegmentsPath("a.srt")),
                      std::string(road.name) == "marks" ? segments + "/" + kClamped : segments);
            if (road.scenario == build) {
                EXPECT_EQ(test::ListFolder(world / "build"), (std::vector<std::string>{"a.srt", "b.srt"}));
            }
            EXPECT_TRUE(form->isEnabled());
        }
    }
}

// The same store, another output: the author picks a.srt, whose source cannot be read, and
// while its message waits picks b.srt. The window then shows b.srt whole, and a segment deleted
// next leaves a.srt's segments as they were. The message of a.srt's reference still follows.
TEST_F(WaitingCommands, AnotherOutputChosenDuringTheWaitKeepsTheWindowItsOwn)
{
    const std::string scenario = Put(
        "two.tlx", "[Root]\nTabIndex=1\nCurrentDestFile=b.srt\nSelectedSourcesList=src.srt\n\n[Rip]\n"
                   "Script List=a.srt/b.srt\na.srt=" + kSegA + "\nb.srt=" + kSegB +
                   "\n\n[a.srt]\nActiveSource=bad.srt\nRefSub=" + (world / "bad.srt") +
                   "\nSelectedSeg=0\n\n[b.srt]\nActiveSource=src.srt\nRefSub=" + (world / "ref.srt") +
                   "\nSelectedSeg=0\n");
    OpenScenario(scenario);
    ASSERT_EQ(form->ListBox2->Items(), std::vector<std::string>{kSegB});
    // Picked as the author does: a selection change that is no program's.
    RunWhileWaiting([&] { form->ListBox1->setCurrentRow(0); }, [&] { form->ListBox1->setCurrentRow(1); });

    EXPECT_EQ(waitedOn, "Скрипт не загружен!");
    EXPECT_EQ(later, std::vector<std::string>{"Cкрипт не загружен!"});
    EXPECT_EQ(form->DestSRTNameEdit->Text(), "b.srt");
    EXPECT_EQ(form->ListBox2->Items(), std::vector<std::string>{kSegB});
    EXPECT_EQ(form->CheckListBox2->Count(), 2);
    EXPECT_EQ(form->RefSubCheckBox->Count(), 3);

    form->ListBox2->SetItemIndex(0);
    form->Button6->Click();
    EXPECT_EQ(OnDisk(scenario).ReadStr(keys::SegmentsPath("a.srt")), kSegA);
    EXPECT_EQ(OnDisk(scenario).ReadStr(keys::SegmentsPath("b.srt")), "");
}

} // namespace
} // namespace tl
