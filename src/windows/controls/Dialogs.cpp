/*
 * Runs open, save and folder dialogs in Qt's own non-native dialog and returns names as the bytes
 * of the local file-name encoding. Answers that FileDialogHook queued are taken first, in order,
 * and no window opens for them. The hook also records the settings of the last dialog, how many
 * dialogs were shown, and why the last answer was refused. Execute adds the default extension,
 * checks that the file or folder exists, and on success sets FileName and the next InitialDir.
 */
#include "windows/controls/Dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include "platform/FileNames.h"
#include "platform/Files.h"
#include "windows/controls/Display.h"

namespace tl {
namespace {

// A queued std::nullopt answers as if the user had cancelled.
std::deque<std::optional<std::string>> answers;
FileDialogHook::Shown lastShown;
int shownCount = 0;
std::string lastRefusal;

std::string FromFileName(const QString& name)
{
    const QByteArray b = QFile::encodeName(name);
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

QString ToFileName(const std::string& name)
{
    return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}

// "Description|a;b|Other|c" into Qt's "Description (a b)" entries.
QStringList QtFilters(const std::string& filter)
{
    // Parts are read in pairs of description and masks, so a trailing unpaired part is dropped.
    // For example, "Text|*.txt;*.srt" becomes "Text (*.txt *.srt)".
    const QStringList parts = DisplayText(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts[i + 1];
        masks.replace(';', ' ');
        filters << parts[i] + " (" + masks + ")";
    }
    return filters;
}

} // namespace

std::optional<std::string> TFileDialogBase::AskUser() const
{
    if (!answers.empty()) {
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QFileDialog dialog(QApplication::activeWindow(), DisplayText(Title), ToFileName(InitialDir));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setSizeGripEnabled((Options & ofEnableSizing) != 0);
    dialog.setViewMode((Options & ofViewDetail) ? QFileDialog::Detail : QFileDialog::List);
    switch (kind_) {
    case Kind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Qt's own existence test would refuse a name that only the default extension
        // completes; Execute tests the completed name instead.
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case Kind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt asks before overwriting only when ofOverwritePrompt is set.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, (Options & ofOverwritePrompt) == 0);
        break;
    case Kind::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (kind_ != Kind::Folder && !Filter.empty())
        dialog.setNameFilters(QtFilters(Filter));
    // A cancelled dialog, or one with no selection, gives no answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FromFileName(dialog.selectedFiles().constFirst());
}

bool TFileDialogBase::Execute()
{
    // The call is recorded before any answer, so a cancelled dialog counts too.
    lastShown = {Title, Filter, DefaultExt, InitialDir, Options};
    ++shownCount;
    lastRefusal.clear();
    // This is read before AskUser pops the queue: it tells whether this answer came from the hook.
    const bool fromHook = !answers.empty();
    std::optional<std::string> answer = AskUser();
    if (!answer || answer->empty())
        return false;
    std::string name = *answer;
    // For example, with DefaultExt ".txt", "notes" becomes "notes.txt" unless a file named "notes"
    // exists. Folder names are never completed.
    if (kind_ != Kind::Folder && !DefaultExt.empty() && ExtractFileExt(name).empty() &&
        !FileExists(name))
        name += DefaultExt;
    if (Options & ofFileMustExist) {
        const bool exists = kind_ == Kind::Folder ? DirectoryExists(name) : FileExists(name);
        if (!exists) {
            lastRefusal = kind_ == Kind::Folder ? "Path not found" : "File not found";
            // A hooked answer is refused without a message box; the reason is left in LastRefusal.
            if (!fromHook)
                QMessageBox::warning(QApplication::activeWindow(), DisplayText(Title),
                                     DisplayText(name) + "\n" + DisplayText(lastRefusal));
            return false;
        }
    }
    FileName = name;
    // The next dialog opens in the chosen folder, or in the folder of the chosen file.
    InitialDir = kind_ == Kind::Folder ? name : FolderPartOf(name);
    return true;
}

namespace FileDialogHook {
void SetNextAnswer(std::optional<std::string> answer) { answers.push_back(std::move(answer)); }
const Shown& LastShown() { return lastShown; }
int Count() { return shownCount; }
const std::string& LastRefusal() { return lastRefusal; }
} // namespace FileDialogHook

} // namespace tl
