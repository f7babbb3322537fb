#pragma once
// What the build asks of the windows. The windows implement it on the active window, the
// progress window and the message window; tests implement it with a recorder.
#include <string>

namespace tl {

class BuildUi {
public:
    virtual ~BuildUi() = default;

    // The window that runs builds (the user window or the developer window).
    virtual void DisableActiveForm() = 0;
    virtual void EnableActiveForm() = 0;
    virtual void ShowActiveForm() = 0;
    virtual void HideActiveForm() = 0;
    virtual void FocusActiveForm() = 0;

    // The progress window.
    virtual void SetProgress(int max, int position) = 0;
    virtual void ShowProgress() = 0;
    virtual void HideProgress() = 0;

    // Lets the event loop process pending events.
    virtual void ProcessMessages() = 0;

    // Shows a message in the message window and returns when the user has closed it.
    virtual void ShowMessageWindow(const std::string& caption, const std::string& text) = 0;
};

} // namespace tl
