#pragma once
// The build's requests carried out on the real windows: the active window, the progress window
// and the message window.
#include <string>

#include "retiming/BuildUi.h"

namespace tl {

class WindowsBuildUi : public BuildUi {
public:
    void DisableActiveForm() override;
    void EnableActiveForm() override;
    void ShowActiveForm() override;
    void HideActiveForm() override;
    void FocusActiveForm() override;
    void SetProgress(int max, int position) override;
    void ShowProgress() override;
    void HideProgress() override;
    void ProcessMessages() override;
    void ShowMessageWindow(const std::string& caption, const std::string& text) override;
};

// Builds the open scenario with the plain-SRT choice in force; the menu and the user window's
// button call this.
bool RunBuildScenario();

} // namespace tl
