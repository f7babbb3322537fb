#include "windows/controls/Edits.h"

#include <QHash>
#include <QTextBlock>

#include <limits>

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

namespace {

// The characters at which the document starts a new block of a text it is given: none of them
// is kept in a block's text.
bool StartsBlock(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1) || c == u'\n' ||
           c == u'\r';
}

// `text` cut at every character `cut` takes.
template <class Cut>
QStringList Pieces(const QString& text, Cut cut)
{
    QStringList pieces(1);
    for (const QChar c : text) {
        if (cut(c))
            pieces.append(QString());
        else
            pieces.last().append(c);
    }
    return pieces;
}

} // namespace

std::vector<std::string> TMemo::Lines() const
{
    // The blocks' own texts, since toPlainText() gives a no-break space back as a space and
    // U+2028 as a line break. A line holding U+2029 shows as more than one block.
    QStringList blocks;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        blocks.append(b.text());
    std::vector<QStringList> shown;
    shown.reserve(lines_.size());
    for (const std::string& line : lines_)
        shown.push_back(Pieces(DisplayText(line), StartsBlock));

    // A line the user left as it was keeps its bytes wherever lines above it came or went: it
    // takes the old line shown the same at its own place, else the first such one not yet taken.
    const size_t n = static_cast<size_t>(blocks.size());
    std::vector<int> lineAt(n, -1);   // the old line shown from this block on
    std::vector<bool> covered(n, false);
    std::vector<bool> taken(lines_.size(), false);
    const auto fits = [&](size_t at, size_t line) {
        const QStringList& parts = shown[line];
        if (at + static_cast<size_t>(parts.size()) > n)
            return false;
        for (qsizetype k = 0; k < parts.size(); ++k)
            if (covered[at + static_cast<size_t>(k)] || blocks[static_cast<qsizetype>(at) + k] != parts[k])
                return false;
        return true;
    };
    const auto take = [&](size_t at, size_t line) {
        lineAt[at] = static_cast<int>(line);
        for (qsizetype k = 0; k < shown[line].size(); ++k)
            covered[at + static_cast<size_t>(k)] = true;
        taken[line] = true;
    };
    size_t own = 0;
    for (size_t j = 0; j < lines_.size(); ++j) {
        if (fits(own, j))
            take(own, j);
        own += static_cast<size_t>(shown[j].size());
    }
    struct Untaken {
        std::vector<size_t> lines;
        size_t next = 0;
    };
    QHash<QString, Untaken> byFirstBlock;
    for (size_t j = 0; j < lines_.size(); ++j)
        if (!taken[j])
            byFirstBlock[shown[j].first()].lines.push_back(j);
    for (size_t i = 0; i < n; ++i) {
        if (covered[i])
            continue;
        const auto found = byFirstBlock.find(blocks[static_cast<qsizetype>(i)]);
        if (found == byFirstBlock.end())
            continue;
        Untaken& u = found.value();
        while (u.next < u.lines.size() && taken[u.lines[u.next]])
            ++u.next;
        for (size_t c = u.next; c < u.lines.size(); ++c)
            if (!taken[u.lines[c]] && fits(i, u.lines[c])) {
                take(i, u.lines[c]);
                break;
            }
    }

    // Edited text is taken as shown, a line break wherever the memo shows one (U+2028 too), and
    // typed characters (a no-break space among them) as UTF-8; a break at the very end adds no
    // empty line.
    std::vector<std::string> lines;
    bool endsTyped = false;
    for (size_t i = 0; i < n; ++i) {
        if (lineAt[i] >= 0) {
            lines.push_back(lines_[static_cast<size_t>(lineAt[i])]);
            endsTyped = false;
        } else if (!covered[i]) {
            for (const QString& piece : Pieces(blocks[static_cast<qsizetype>(i)],
                                               [](QChar c) { return c == QChar::LineSeparator; }))
                lines.push_back(TypedBytes(piece));
            endsTyped = true;
        }
    }
    if (endsTyped && lines.back().empty())
        lines.pop_back();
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
