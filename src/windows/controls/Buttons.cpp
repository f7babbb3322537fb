/*
 * Wraps Qt push buttons and check boxes so that each carries one handler field and keeps its
 * caption as bytes through ShownBytes. A user's click or toggle runs the handler through Guarded.
 * A change made from code runs the handler directly, inside the caller.
 */
#include "windows/controls/Buttons.h"

#include "windows/controls/Display.h"
#include "windows/controls/Guard.h"

namespace tl {

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    // Keeps a focused button from turning into the dialog's default button, which Enter would
    // press.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            Guarded([this] { OnClick(this); });
    });
}

std::string TButton::Caption() const { return caption_.BytesFor(text()); }
void TButton::SetCaption(std::string_view caption)
{
    caption_.Set(caption);
    setText(caption_.Shown());
}

void TButton::Click()
{
    if (OnClick)
        OnClick(this);
}

void TBitBtn::SetGlyph(const QPixmap& glyph)
{
    setIcon(QIcon(glyph));
    setIconSize(glyph.size());
}

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, [this](bool) {
        // A toggle made inside SetChecked comes while programDepth_ is raised and is skipped here;
        // SetChecked then runs the handler itself, so it runs once.
        if (programDepth_ == 0 && OnChange)
            Guarded([this] { OnChange(this); });
    });
}

std::string TCheckBox::Caption() const { return caption_.BytesFor(text()); }
void TCheckBox::SetCaption(std::string_view caption)
{
    caption_.Set(caption);
    setText(caption_.Shown());
}

void TCheckBox::SetChecked(bool checked)
{
    // Setting the state it already has runs no handler.
    if (checked == isChecked())
        return;
    {
        ProgramChange change(programDepth_);
        setChecked(checked);
    }
    if (OnChange)
        OnChange(this);
}

} // namespace tl
