#include "windows/controls/Commands.h"

#include <exception>
#include <utility>
#include <vector>

#include "windows/controls/Guard.h"

namespace tl {
namespace {

struct Frame {
    // False while a finished command's steps run: what they ask for comes at once, not after
    // the command that was running when theirs began (one suspended in a wait of its own).
    bool holding = true;
    std::vector<std::function<void()>> held;
};

// The innermost command last; a command run during another's wait has a frame of its own.
std::vector<Frame> frames;

} // namespace

void AfterCommand(std::function<void()> step)
{
    if (frames.empty() || !frames.back().holding) {
        step();
        return;
    }
    frames.back().held.push_back(std::move(step));
}

void RunCommand(const std::function<void()>& command)
{
    frames.emplace_back();
    std::exception_ptr failure;
    try {
        command();
    } catch (...) {
        failure = std::current_exception();
    }
    std::vector<std::function<void()>> held = std::move(frames.back().held);
    frames.back().holding = false;
    for (std::function<void()>& step : held) {
        // The end has begun: the stores are gone, and nobody may be there to close a window.
        if (ProgramFinishing())
            break;
        try {
            step();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    frames.pop_back();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace tl
