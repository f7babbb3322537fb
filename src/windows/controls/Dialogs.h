#pragma once
// Open, save and folder dialogs. They are Qt's own widget dialogs, not the desktop's, so every
// machine shows the same thing; tests answer them through FileDialogHook instead.
#include <deque>
#include <optional>
#include <string>

namespace tl {

enum TOpenOption : unsigned {
    ofOverwritePrompt = 1,
    ofFileMustExist = 2,
    ofPathMustExist = 4,
    ofEnableSizing = 8,
    ofViewDetail = 16,
};

class TFileDialogBase {
public:
    virtual ~TFileDialogBase() = default;

    std::string Title;
    // "Description|mask;mask" pairs; the masks are matched as typed.
    std::string Filter;
    // With its dot; appended to a chosen name that has no extension and names no file.
    std::string DefaultExt;
    // Empty: the working folder. A use that is confirmed sets it to the chosen file's folder.
    std::string InitialDir;
    unsigned Options = 0;
    // The full name chosen at the last confirmed use.
    std::string FileName;

    // True when the user confirmed a name that passes the dialog's own checks.
    bool Execute();

protected:
    enum class Kind { Open, Save, Folder };
    explicit TFileDialogBase(Kind kind) : kind_(kind) {}

private:
    std::optional<std::string> AskUser() const;

    Kind kind_;
};

class TOpenDialog : public TFileDialogBase {
public:
    TOpenDialog() : TFileDialogBase(Kind::Open) {}
};

class TSaveDialog : public TFileDialogBase {
public:
    TSaveDialog() : TFileDialogBase(Kind::Save) {}
};

class TSelectDirectoryDialog : public TFileDialogBase {
public:
    TSelectDirectoryDialog() : TFileDialogBase(Kind::Folder) {}
};

namespace FileDialogHook {
// The next dialogs take these answers in turn instead of showing; nullopt cancels.
void SetNextAnswer(std::optional<std::string> answer);
// What the last dialog asked with.
struct Shown {
    std::string title, filter, defaultExt, initialDir;
    unsigned options = 0;
};
const Shown& LastShown();
int Count();
// The message of the last refused name ("File not found" for a must-exist dialog), or empty.
const std::string& LastRefusal();
} // namespace FileDialogHook

} // namespace tl
