/*
 * Implements every BuildUi callback by appending a short word to calls, so a test can compare the
 * whole conversation of a build, in order, with an expected list. SetProgress and
 * ShowMessageWindow also keep their arguments in progress and messages, for checks on the values
 * alone.
 */
#pragma once
// A BuildUi that writes down every call, so tests can compare the exact conversation of a
// build with the windows.
#include <string>
#include <utility>
#include <vector>

#include "retiming/BuildUi.h"

namespace tl::test {

class BuildRecorder : public BuildUi {
public:
    void DisableActiveForm() override { calls.push_back("disable"); }
    void EnableActiveForm() override { calls.push_back("enable"); }
    void ShowActiveForm() override { calls.push_back("show"); }
    void HideActiveForm() override { calls.push_back("hide"); }
    void FocusActiveForm() override { calls.push_back("focus"); }
    void SetProgress(int max, int position) override
    {
        // The word carries both numbers: SetProgress(2, 1) records "progress 2 1", the form the
        // build tests spell out in their expected call lists.
        calls.push_back("progress " + std::to_string(max) + " " + std::to_string(position));
        progress.emplace_back(max, position);
    }
    void ShowProgress() override { calls.push_back("show progress"); }
    void HideProgress() override { calls.push_back("hide progress"); }
    void ProcessMessages() override { calls.push_back("events"); }
    void ShowMessageWindow(const std::string& caption, const std::string& text) override
    {
        calls.push_back("message");
        messages.emplace_back(caption, text);
    }

    std::vector<std::string> calls;
    std::vector<std::pair<int, int>> progress;
    std::vector<std::pair<std::string, std::string>> messages;
};

} // namespace tl::test
