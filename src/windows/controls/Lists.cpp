/*
 * Keeps each item's raw bytes in its Qt::UserRole data and shows them through DisplayText, so
 * reads return the bytes as given and never the shown text. Commands from code make their Qt
 * changes inside a ProgramChange on programDepth_, the counter FromCode() tests, so the signal
 * handlers connected in the constructors leave the user handlers out. Delete and
 * TListBox::SetItemIndex then report a changed selection through SelectionChangedByCode, which
 * only TListBox overrides. TCheckListBox sets checkable_ in its constructor so that NewItem gives
 * ticks, and uses inMouseRelease_ to tell keyboard ticks from mouse clicks.
 */
#include "windows/controls/Lists.h"

#include <QItemSelectionModel>

#include <memory>

#include "platform/StringList.h"
#include "platform/Strings.h"
#include "windows/controls/Display.h"
#include "windows/controls/Guard.h"

namespace tl {
namespace {

// Copies with the array's explicit size, so bytes after an embedded NUL are kept; an item without
// user data gives an empty string.
std::string BytesOf(const QListWidgetItem* item)
{
    const QByteArray b = item->data(Qt::UserRole).toByteArray();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

} // namespace

TCustomListBox::TCustomListBox(QWidget* parent) : QListWidget(parent)
{
    // QListWidget::itemClicked comes only from the mouse, but the FromCode test still keeps out
    // clicks made while a command runs.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
        if (!FromCode() && OnClick)
            Guarded([this] { OnClick(this); });
    });
}

// Valid indexes are 0..count()-1: with 3 items, index 3 or -1 raises the list index error.
void TCustomListBox::CheckIndex(int index) const
{
    if (index < 0 || index >= count())
        RaiseListIndexError(index);
}

QListWidgetItem* TCustomListBox::NewItem(std::string_view text) const
{
    // The new item has no owner until addItem or insertItem takes it.
    auto* item = new QListWidgetItem(DisplayText(text));
    item->setData(Qt::UserRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    // checkable_ is read at creation only, so it affects items made after it is set.
    if (checkable_) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return item;
}

std::string TCustomListBox::Item(int index) const
{
    CheckIndex(index);
    return BytesOf(item(index));
}

std::vector<std::string> TCustomListBox::Items() const
{
    std::vector<std::string> items;
    items.reserve(static_cast<size_t>(count()));
    for (int i = 0; i < count(); ++i)
        items.push_back(BytesOf(item(i)));
    return items;
}

// Painting is off while the list is rebuilt, so the widget is drawn once and not once per item;
// clear() deletes the old items.
void TCustomListBox::SetItems(const std::vector<std::string>& items)
{
    ProgramChange change(programDepth_);
    setUpdatesEnabled(false);
    clear();
    for (const std::string& text : items)
        addItem(NewItem(text));
    setUpdatesEnabled(true);
}

int TCustomListBox::Add(std::string_view text)
{
    ProgramChange change(programDepth_);
    addItem(NewItem(text));
    // The item was appended, so its index is the last row: a list of 2 items returns 2.
    return count() - 1;
}

void TCustomListBox::Insert(int index, std::string_view text)
{
    // Unlike CheckIndex, count() itself is allowed here and appends: with 3 items, index 3 is fine
    // and 4 raises.
    if (index < 0 || index > count())
        RaiseListIndexError(index);
    ProgramChange change(programDepth_);
    insertItem(index, NewItem(text));
}

void TCustomListBox::Delete(int index)
{
    CheckIndex(index);
    // Qt moves the selection of a single-select list to a neighbour of a deleted selected row;
    // the items are compared, since that neighbour may take over the index.
    const int before = ItemIndex();
    // The item pointer is kept as well as the row, because rows shift when a row above is taken.
    const QListWidgetItem* selectedBefore = before < 0 ? nullptr : item(before);
    std::unique_ptr<QListWidgetItem> taken;
    {
        ProgramChange change(programDepth_);
        // takeItem hands the item over; the unique_ptr deletes it only when Delete returns, so
        // selectedBefore still points at a live item during the comparison below.
        taken.reset(takeItem(index));
    }
    const int after = ItemIndex();
    // With rows A, B, C and B selected, deleting B can leave C selected at row 1, the same index
    // but another item, which is reported. Deleting A while B is selected leaves B at row 0, the
    // same item, which is not.
    if ((after < 0 ? nullptr : item(after)) != selectedBefore)
        SelectionChangedByCode();
}

void TCustomListBox::Put(int index, std::string_view text)
{
    CheckIndex(index);
    ProgramChange change(programDepth_);
    QListWidgetItem* it = item(index);
    it->setText(DisplayText(text));
    it->setData(Qt::UserRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

void TCustomListBox::Clear()
{
    ProgramChange change(programDepth_);
    clear();
}

int TCustomListBox::IndexOf(std::string_view text) const
{
    // Compares the stored bytes, not the displayed text.
    return IndexOfName(count(), [this](int i) { return BytesOf(item(i)); }, text);
}

bool TCustomListBox::Selected(int index) const
{
    CheckIndex(index);
    return item(index)->isSelected();
}

void TCustomListBox::SetSelected(int index, bool selected)
{
    CheckIndex(index);
    ProgramChange change(programDepth_);
    item(index)->setSelected(selected);
}

// With 5 rows and rows {1,1,0,1}, the selection gets the ranges 0..1 and 3..3; row 4 has no flag
// and ends up unselected, since ClearAndSelect drops all rows outside the selection.
void TCustomListBox::SetHighlight(const std::vector<char>& rows)
{
    // Runs of highlighted rows become ranges of one selection, so the model changes once.
    QItemSelection selection;
    const int n = count();
    for (int i = 0; i < n;) {
        // A row past the vector's end or with a zero flag starts no range.
        if (static_cast<size_t>(i) >= rows.size() || !rows[static_cast<size_t>(i)]) {
            ++i;
            continue;
        }
        const int first = i;
        while (i < n && static_cast<size_t>(i) < rows.size() && rows[static_cast<size_t>(i)])
            ++i;
        // i stopped one past the run, so the range ends at i - 1.
        selection.select(model()->index(first, 0), model()->index(i - 1, 0));
    }
    // Only the single select call needs the program change; building the QItemSelection emits
    // nothing.
    ProgramChange change(programDepth_);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

int TCustomListBox::ItemIndex() const
{
    const int row = currentRow();
    if (row < 0)
        return -1;
    // In a single-select list the current row can stay set with nothing selected (as after
    // clearSelection), and then there is no selected row; a multi-select list returns the current
    // row whether selected or not.
    if (selectionMode() == QAbstractItemView::SingleSelection && !item(row)->isSelected())
        return -1;
    return row;
}

TListBox::TListBox(QWidget* parent) : TCustomListBox(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // QListWidget::itemSelectionChanged is emitted for changes from code as well, so FromCode()
    // decides whether the user handler runs.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!FromCode() && OnSelectionChange)
            Guarded([this] { OnSelectionChange(this, true); });
    });
}

void TListBox::SetItemIndex(int index)
{
    // Only the upper bound is checked, since any negative index means no selection.
    if (index >= count())
        RaiseListIndexError(index);
    {
        ProgramChange change(programDepth_);
        if (index < 0) {
            // Both the selection and the current row are cleared, so ItemIndex returns -1 already
            // at its first test.
            clearSelection();
            setCurrentRow(-1);
        } else {
            setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        }
    }
    // Called after the program change ends, for every call, including when the row was already
    // selected.
    SelectionChangedByCode();
}

void TListBox::SelectionChangedByCode()
{
    // The second argument false marks the change as made by code; the user path in the constructor
    // passes true.
    if (OnSelectionChange)
        OnSelectionChange(this, false);
}

TCheckListBox::TCheckListBox(QWidget* parent) : TCustomListBox(parent)
{
    checkable_ = true;
    // A tick changed by the keyboard is a click as well; one by the mouse is already one.
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        // A mouse click reaches OnClick through QListWidget::itemClicked, so a tick changed during
        // mouseReleaseEvent is skipped here to avoid running OnClick twice.
        if (!FromCode() && !inMouseRelease_ && OnClick)
            Guarded([this] { OnClick(this); });
    });
}

bool TCheckListBox::Checked(int index) const
{
    CheckIndex(index);
    return item(index)->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int index, bool checked)
{
    CheckIndex(index);
    ProgramChange change(programDepth_);
    item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Unlike TListBox::SetItemIndex, this never calls SelectionChangedByCode, so no handler runs.
void TCheckListBox::SetItemIndex(int index)
{
    if (index >= count())
        RaiseListIndexError(index);
    ProgramChange change(programDepth_);
    if (index < 0)
        setCurrentRow(-1, QItemSelectionModel::Clear);
    else
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void TCheckListBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The base release handler is where Qt toggles the tick and emits QListWidget::itemClicked;
    // the flag covers exactly that call.
    inMouseRelease_ = true;
    TCustomListBox::mouseReleaseEvent(event);
    inMouseRelease_ = false;
}

} // namespace tl
