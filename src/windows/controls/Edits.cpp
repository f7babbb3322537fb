#include "windows/controls/Edits.h"

#include <limits>
#include <unordered_map>

#include "platform/Strings.h"
#include "windows/controls/Guard.h"
#include "windows/controls/Keys.h"

namespace tl {

uint16_t VirtualKeyOf(const QKeyEvent* event)
{
    const int key = event->key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<uint16_t>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<uint16_t>(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

TShiftState ShiftStateOf(const QKeyEvent* event)
{
    TShiftState shift = 0;
    const Qt::KeyboardModifiers m = event->modifiers();
    if (m & Qt::ShiftModifier) shift |= ssShift;
    if (m & Qt::AltModifier) shift |= ssAlt;
    if (m & Qt::ControlModifier) shift |= ssCtrl;
    return shift;
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    // Qt cuts texts at 32767 characters; the bytes must come back whole.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textEdited, this, [this](const QString&) {
        if (OnChange)
            Guarded([this] { OnChange(this); });
    });
}

void TEdit::SetText(std::string_view text)
{
    if (Text() == text)
        return;
    bytes_.Set(text);
    setText(bytes_.Shown());
    if (OnChange)
        OnChange(this);
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    uint16_t key = VirtualKeyOf(event);
    if (key != 0 && OnKeyDown) {
        Guarded([&] { OnKeyDown(this, key, ShiftStateOf(event)); });
        if (key == 0) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (programDepth_ == 0 && OnChange)
            Guarded([this] { OnChange(this); });
    });
}

std::vector<std::string> TMemo::Lines() const
{
    const QString current = toPlainText();
    if (current == shown_)
        return lines_;
    // A line the user left as it was keeps its bytes wherever lines above it came or went: it
    // takes the old line shown the same at its own place, else the first such one not yet taken.
    std::vector<std::string> lines = SplitLines(TypedBytes(current));
    std::vector<std::string> oldShown;
    oldShown.reserve(lines_.size());
    for (const std::string& line : lines_)
        oldShown.push_back(TypedBytes(DisplayText(line)));
    std::vector<bool> kept(lines.size(), false);
    std::vector<bool> taken(lines_.size(), false);
    for (size_t i = 0; i < lines.size() && i < lines_.size(); ++i)
        if (lines[i] == oldShown[i]) {
            lines[i] = lines_[i];
            kept[i] = taken[i] = true;
        }
    struct Untaken {
        std::vector<size_t> lines;
        size_t next = 0;
    };
    std::unordered_map<std::string_view, Untaken> byShown;
    for (size_t j = 0; j < lines_.size(); ++j)
        if (!taken[j])
            byShown[oldShown[j]].lines.push_back(j);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (kept[i])
            continue;
        const auto found = byShown.find(lines[i]);
        if (found == byShown.end() || found->second.next == found->second.lines.size())
            continue;
        lines[i] = lines_[found->second.lines[found->second.next++]];
    }
    return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines)
{
    QString shown;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            shown += '\n';
        shown += DisplayText(lines[i]);
    }
    ProgramChange change(programDepth_);
    lines_ = lines;
    shown_ = shown;
    setPlainText(shown);
}

void TMemo::SetText(std::string_view text) { SetLines(SplitLines(text)); }

std::string TMemo::Text() const
{
    std::string text;
    for (const std::string& line : Lines()) {
        text += line;
        text += '\n';
    }
    return text;
}

} // namespace tl
