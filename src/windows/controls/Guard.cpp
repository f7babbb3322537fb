/*
 * Holds the state behind the event-loop guard and the error box. AskUser is the single place a box
 * is raised: when unattended it answers OK and records nothing; otherwise it records the text and
 * count, takes a hook answer if one is set, and only then shows a real modal box.
 * HandleUncaughtError and ShowFinalError both wrap it so no exception leaves them, and
 * EndEventLoop keeps the ending flag raised until the application reports it is about to quit.
 */
#include "windows/controls/Guard.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

#include "platform/Exceptions.h"
#include "windows/controls/Display.h"

namespace tl {
namespace {

void EndProcessAtOnce()
{
    std::fflush(nullptr);
    // _Exit runs no destructors or atexit handlers, so every output stream is flushed first.
    std::_Exit(0);
}

EndAtOnceHook endAtOnce = EndProcessAtOnce;
bool finishing = false;
bool loopEnding = false;
bool unattended = false;

std::optional<ErrorBox::Answer> nextAnswer;
std::optional<ErrorBox::Answer> everyAnswer;
std::function<void(const std::string&)> seenByHook;
std::string lastMessage;
int boxCount = 0;

ErrorBox::Answer AskUser(const std::string& text, QMessageBox::StandardButtons buttons)
{
    if (unattended)
        return ErrorBox::Answer::Ok;
    lastMessage = text;
    ++boxCount;
    // A next answer is used once and outranks the standing one; it is cleared on every call.
    const std::optional<ErrorBox::Answer> hooked = nextAnswer ? nextAnswer : everyAnswer;
    nextAnswer.reset();
    if (hooked) {
        if (seenByHook)
            seenByHook(text);
        return *hooked;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), DisplayText(text), buttons);
    // Messages quote subtitle lines, whose "<i>" must not turn the box into rich text.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    // Any result but Cancel counts as OK.
    return box.exec() == QMessageBox::Cancel ? ErrorBox::Answer::Cancel : ErrorBox::Answer::Ok;
}

} // namespace

std::string UncaughtErrorText(std::exception_ptr error)
{
    std::string text;
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        text = e.Message();
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = "Unknown error";
    }
    // An empty message becomes a lone full stop.
    if (text.empty() || text.back() != '.')
        text += '.';
    return text;
}

void HandleUncaughtError(std::exception_ptr error) noexcept
{
    try {
        if (AskUser(UncaughtErrorText(error), QMessageBox::Ok | QMessageBox::Cancel) == ErrorBox::Answer::Cancel)
            endAtOnce();
    } catch (...) {
        // The box itself failed (no memory): going on is all that is left.
    }
}

void ShowFinalError(const std::string& text) noexcept
{
    try {
        AskUser(text, QMessageBox::Ok);
    } catch (...) {
        // The box itself failed (no memory); standard error has the message.
    }
}

bool ProgramFinishing() { return finishing; }

void MarkProgramFinishing() { finishing = true; }

void SetEndAtOnceHook(EndAtOnceHook hook) { endAtOnce = hook ? hook : EndProcessAtOnce; }

void AnswerNoMoreBoxes() { unattended = true; }

void EndEventLoop()
{
    QCoreApplication* app = QCoreApplication::instance();
    // Only the first call of an ending span connects, and the single-shot connection drops itself
    // once aboutToQuit has cleared the flag, so repeated calls add no handlers.
    if (!loopEnding && app)
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { loopEnding = false; },
                         Qt::SingleShotConnection);
    loopEnding = true;
    QCoreApplication::exit(0);
}

bool EventLoopEnding() { return loopEnding; }

namespace ErrorBox {
void SetNextAnswer(Answer answer) { nextAnswer = answer; }
void AnswerEvery(std::optional<Answer> answer, std::function<void(const std::string&)> seen)
{
    everyAnswer = answer;
    seenByHook = std::move(seen);
}
const std::string& LastMessage() { return lastMessage; }
int Count() { return boxCount; }
} // namespace ErrorBox

} // namespace tl
