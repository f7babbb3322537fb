#pragma once
// List box and check list box: byte-string items, the selection rules the windows rely on.
#include <QListWidget>

#include <string>
#include <string_view>
#include <vector>

#include "windows/controls/Events.h"

namespace tl {

// Items are bytes, shown through the display decoder; the bytes sit in the item data.
class TCustomListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TCustomListBox(QWidget* parent = nullptr);

    int Count() const { return count(); }
    // The list index error outside 0..Count()-1.
    std::string Item(int index) const;
    std::vector<std::string> Items() const;
    // Replacing items from code runs no handler.
    void SetItems(const std::vector<std::string>& items);
    int Add(std::string_view text);
    void Insert(int index, std::string_view text);
    // When the list then shows another row selected (a neighbour of a deleted selected row, or
    // none), that is a change of the selection from code (SelectionChangedByCode).
    void Delete(int index);
    void Put(int index, std::string_view text);
    void Clear();
    // The item spelt as `text` byte for byte, else the first equal to it ignoring ASCII case,
    // else -1 (as the combo box looks its text up).
    int IndexOf(std::string_view text) const;

    // The highlighted rows; setting them from code runs no handler.
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    // Sets the highlight of every row at once, one flag per row (missing flags clear), in one
    // selection change: fast on lists of tens of thousands of rows. Runs no handler.
    void SetHighlight(const std::vector<char>& rows);

    // The selected row (the current one in a multi-select list), or -1.
    int ItemIndex() const;

    TNotifyEvent OnClick;

protected:
    bool FromCode() const { return programDepth_ > 0; }
    // A command changed which row is selected; a list with a selection handler runs it.
    virtual void SelectionChangedByCode() {}
    void CheckIndex(int index) const;
    QListWidgetItem* NewItem(std::string_view text) const;

    int programDepth_ = 0;
    bool checkable_ = false;
};

class TListBox : public TCustomListBox {
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr);

    // Runs the selection handler at once with User false, even when the index stays; below 0
    // clears the selection; the list index error when not below Count().
    void SetItemIndex(int index);

    TSelectionChangeEvent OnSelectionChange;

protected:
    void SelectionChangedByCode() override;
};

class TCheckListBox : public TCustomListBox {
    Q_OBJECT
public:
    explicit TCheckListBox(QWidget* parent = nullptr);

    bool Checked(int index) const;
    // From code: no handler runs.
    void SetChecked(int index, bool checked);
    // Makes `index` the current row and selects it alone; no handler runs.
    void SetItemIndex(int index);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool inMouseRelease_ = false;
};

} // namespace tl
