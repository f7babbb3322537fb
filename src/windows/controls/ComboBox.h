#pragma once
// Editable combo box: setting its text or index from code runs no handler; the user's picks and
// typing do. Its item index follows the text: the item equal to it byte for byte, else the
// first equal to it ignoring ASCII case, else -1.
#include <QComboBox>

#include <string>
#include <string_view>
#include <vector>

#include "windows/controls/Display.h"
#include "windows/controls/Events.h"

namespace tl {

class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr);

    std::string Text() const;
    void SetText(std::string_view text);
    int ItemIndex() const;
    // Shows that item's text; an index outside the items is ignored.
    void SetItemIndex(int index);

    int Count() const { return count(); }
    std::string Item(int index) const;
    std::vector<std::string> Items() const;
    void SetItems(const std::vector<std::string>& items);
    int Add(std::string_view text);
    // Bytes the caller keeps with an item (the file behind a shown name), empty until set; they
    // go with their item when items come and go. An index outside the items raises the list
    // index error.
    std::string ItemData(int index) const;
    void SetItemData(int index, std::string_view data);
    void Delete(int index);
    // The item index's rule for any text.
    int IndexOf(std::string_view text) const;
    // Items and text.
    void Clear();

    TNotifyEvent OnChange;

private:
    // Qt moves the text to an item when items come and go; the text stays what it was.
    void KeepText();

    ShownBytes text_;
    int programDepth_ = 0;
};

} // namespace tl
