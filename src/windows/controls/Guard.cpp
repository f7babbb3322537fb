#include "windows/controls/Guard.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/Exceptions.h"
#include "windows/controls/Display.h"

namespace tl {
namespace {

Finalisation finalisation = nullptr;

std::optional<ErrorBox::Answer> nextAnswer;
std::string lastMessage;
int boxCount = 0;

ErrorBox::Answer AskUser(const std::string& text)
{
    if (nextAnswer) {
        const ErrorBox::Answer answer = *nextAnswer;
        nextAnswer.reset();
        return answer;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), DisplayText(text),
                    QMessageBox::Ok | QMessageBox::Cancel);
    // Messages quote subtitle lines, whose "<i>" must not turn the box into rich text.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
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
    if (text.empty() || text.back() != '.')
        text += '.';
    return text;
}

void HandleUncaughtError(std::exception_ptr error) noexcept
{
    try {
        lastMessage = UncaughtErrorText(error);
        ++boxCount;
        if (AskUser(lastMessage) == ErrorBox::Answer::Cancel)
            StopProgramAtOnce();
    } catch (...) {
        // The box itself failed (no memory): going on is all that is left.
    }
}

void StopProgramAtOnce()
{
    if (finalisation)
        finalisation();
    std::fflush(nullptr);
    std::_Exit(0);
}

void SetFinalisation(Finalisation finalise) { finalisation = finalise; }

namespace ErrorBox {
void SetNextAnswer(Answer answer) { nextAnswer = answer; }
const std::string& LastMessage() { return lastMessage; }
int Count() { return boxCount; }
} // namespace ErrorBox

} // namespace tl
