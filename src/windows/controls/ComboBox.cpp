/*
 * Makes an editable QComboBox whose items, extra data and text are all kept as raw bytes. Each
 * item stores its own bytes in Qt::UserRole and the caller's bytes under kCallerDataRole, and
 * shows DisplayText of them. text_ holds the line's bytes. Every change made from code runs inside
 * a ProgramChange scope on programDepth_, and the two signal connections skip OnChange while that
 * scope is open. After items are added, removed or replaced, KeepText puts the line back to the
 * text it held before.
 */
#include "windows/controls/ComboBox.h"

#include <QLineEdit>

#include <limits>

#include "platform/StringList.h"
#include "platform/Strings.h"
#include "windows/controls/Guard.h"

namespace tl {
namespace {

// The item's own bytes are its Qt::UserRole data; the caller's come beside them.
constexpr int kCallerDataRole = Qt::UserRole + 1;

std::string BytesOf(const QVariant& data)
{
    const QByteArray b = data.toByteArray();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

} // namespace

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent)
{
    // NoInsert keeps Enter from adding the typed text as a new item. Removing the completer stops
    // the line from completing to an item. The length limit is raised so that long text is not cut
    // at QLineEdit's default maximum.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    setMaxVisibleItems(12);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) {
        if (programDepth_ == 0 && OnChange)
            Guarded([this] { OnChange(this); });
    });
    // A pick from the list makes that item's bytes the text, then runs OnChange once.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (programDepth_ != 0 || index < 0)
            return;
        text_.Set(Item(index));
        {
            ProgramChange change(programDepth_);
            lineEdit()->setText(text_.Shown());
        }
        if (OnChange)
            Guarded([this] { OnChange(this); });
    });
}

// The line's text is read as bytes through text_.
std::string TComboBox::Text() const { return text_.BytesFor(lineEdit()->text()); }

void TComboBox::SetText(std::string_view text)
{
    ProgramChange change(programDepth_);
    text_.Set(text);
    KeepText();
}

void TComboBox::KeepText()
{
    ProgramChange change(programDepth_);
    const int match = ItemIndex();
    // With no match, match is -1 and no item is current. Qt also writes the current item's text
    // into the line. For example, text "abc" matching item "ABC" by case selects "ABC", and the
    // next line restores "abc".
    setCurrentIndex(match);
    if (lineEdit()->text() != text_.Shown())
        lineEdit()->setText(text_.Shown());
}

int TComboBox::ItemIndex() const { return IndexOf(Text()); }

// Out of range is ignored here, while Item and ItemData raise the list index error.
void TComboBox::SetItemIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    SetText(Item(index));
}

std::string TComboBox::Item(int index) const
{
    if (index < 0 || index >= count())
        RaiseListIndexError(index);
    // Returns the stored bytes, not the shown QString, so a name that display conversion would
    // change still comes back unchanged.
    return BytesOf(itemData(index));
}

std::string TComboBox::ItemData(int index) const
{
    if (index < 0 || index >= count())
        RaiseListIndexError(index);
    return BytesOf(itemData(index, kCallerDataRole));
}

void TComboBox::SetItemData(int index, std::string_view data)
{
    if (index < 0 || index >= count())
        RaiseListIndexError(index);
    setItemData(index, QByteArray(data.data(), static_cast<qsizetype>(data.size())), kCallerDataRole);
}

std::vector<std::string> TComboBox::Items() const
{
    std::vector<std::string> items;
    for (int i = 0; i < count(); ++i)
        items.push_back(Item(i));
    return items;
}

void TComboBox::SetItems(const std::vector<std::string>& items)
{
    // The text is read before clear(), because Qt changes the line when items go.
    const std::string text = Text();
    ProgramChange change(programDepth_);
    text_.Set(text);
    clear();
    for (const std::string& item : items)
        addItem(DisplayText(item), QByteArray(item.data(), static_cast<qsizetype>(item.size())));
    KeepText();
}

int TComboBox::Add(std::string_view item)
{
    const std::string text = Text();
    ProgramChange change(programDepth_);
    text_.Set(text);
    addItem(DisplayText(item), QByteArray(item.data(), static_cast<qsizetype>(item.size())));
    KeepText();
    // The new item is always last.
    return count() - 1;
}

void TComboBox::Delete(int index)
{
    if (index < 0 || index >= count())
        RaiseListIndexError(index);
    const std::string text = Text();
    ProgramChange change(programDepth_);
    text_.Set(text);
    removeItem(index);
    KeepText();
}

int TComboBox::IndexOf(std::string_view text) const
{
    return IndexOfName(count(), [this](int i) { return Item(i); }, text);
}

// Unlike SetItems, this empties the text as well as the items.
void TComboBox::Clear()
{
    ProgramChange change(programDepth_);
    clear();
    text_.Set({});
    lineEdit()->clear();
}

} // namespace tl
