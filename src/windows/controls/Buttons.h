#pragma once
// Buttons, bitmap buttons and check boxes.
#include <QCheckBox>
#include <QPixmap>
#include <QPushButton>

#include <string>
#include <string_view>

#include "windows/controls/Display.h"
#include "windows/controls/Events.h"

namespace tl {

class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent = nullptr);

    std::string Caption() const;
    void SetCaption(std::string_view caption);
    // Runs the click handler as a click by code does: errors go to the caller.
    void Click();

    TNotifyEvent OnClick;

private:
    ShownBytes caption_;
};

// A button with a picture beside its caption.
class TBitBtn : public TButton {
    Q_OBJECT
public:
    explicit TBitBtn(QWidget* parent = nullptr) : TButton(parent) {}
    void SetGlyph(const QPixmap& glyph);
};

class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr);

    std::string Caption() const;
    void SetCaption(std::string_view caption);
    bool Checked() const { return isChecked(); }
    // Runs the change handler when the state changes.
    void SetChecked(bool checked);

    TNotifyEvent OnChange;

private:
    ShownBytes caption_;
    int programDepth_ = 0;
};

} // namespace tl
