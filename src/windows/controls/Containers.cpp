/*
 * Provides labels, panels, group boxes and notebook pages that keep their captions as bytes
 * through ShownBytes. A panel paints its own fill and one or two bevels from string properties
 * that the form file sets. A group box holds an inner client widget below its caption, and
 * AdoptChildren moves the form's children into it. Group boxes and pages run OnResize through
 * Guarded after Qt's own resize handling.
 */
#include "windows/controls/Containers.h"

#include <QPainter>

#include "windows/controls/Guard.h"
#include "windows/controls/Layout.h"

namespace tl {
namespace {

// A missing or unknown value gives bvNone.
TBevelCut BevelOf(const QWidget* w, const char* name)
{
    const QString v = w->property(name).toString();
    if (v == "lowered")
        return TBevelCut::bvLowered;
    if (v == "raised")
        return TBevelCut::bvRaised;
    return TBevelCut::bvNone;
}

// Raised draws light on top and left and dark on bottom and right; lowered swaps them.
void DrawBevel(QPainter& p, const QRect& r, TBevelCut cut, const QPalette& pal)
{
    if (cut == TBevelCut::bvNone)
        return;
    const QColor light = pal.color(QPalette::Light);
    const QColor dark = pal.color(QPalette::Dark);
    const QColor topLeft = cut == TBevelCut::bvRaised ? light : dark;
    const QColor bottomRight = cut == TBevelCut::bvRaised ? dark : light;
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

void TLabel::SetCaption(std::string_view caption)
{
    caption_.Set(caption);
    setText(caption_.Shown());
}

TBevelCut TPanel::BevelOuter() const { return BevelOf(this, "bevelOuter"); }
TBevelCut TPanel::BevelInner() const { return BevelOf(this, "bevelInner"); }

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QString color = property("color").toString();
    // Any other colour fills nothing, so the usual background shows.
    if (color == "btnShadow")
        p.fillRect(rect(), palette().color(QPalette::Dark));
    else if (color == "btnFace")
        p.fillRect(rect(), palette().color(QPalette::Button));
    // QRect's right and bottom are inclusive, so a 100x50 panel draws its bevel lines at x 0 to 99
    // and y 0 to 49.
    QRect r = rect().adjusted(0, 0, -1, -1);
    DrawBevel(p, r, BevelOuter(), palette());
    // The inner bevel sits one pixel inside the outer one, or on the edge when there is no outer
    // bevel.
    if (BevelOuter() != TBevelCut::bvNone)
        r.adjust(1, 1, -1, -1);
    DrawBevel(p, r, BevelInner(), palette());
}

TGroupBox::TGroupBox(QWidget* parent) : QGroupBox(parent), client_(new QWidget(this))
{
    client_->setObjectName("tl_client");
    client_->setGeometry(ClientRect());
}

void TGroupBox::SetCaption(std::string_view caption)
{
    caption_.Set(caption);
    setTitle(caption_.Shown());
}

QRect TGroupBox::ClientRect() const
{
    // A 200x100 box gives the rectangle (2, 17, 196, 81). For a box smaller than the frame and
    // caption, std::max clamps the size to 0.
    return QRect(kFrame, kCaptionHeight, std::max(0, width() - 2 * kFrame),
                 std::max(0, height() - kCaptionHeight - kFrame));
}

void TGroupBox::AdoptChildren()
{
    SetGeometryNow(client_, ClientRect());
    const QObjectList formChildren = children(); // a copy: reparenting changes the list
    for (QObject* object : formChildren) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child == client_)
            continue;
        const QRect r = child->geometry();
        // A child the form hid explicitly is hidden again after the move, so showing the box does
        // not show it.
        const bool hiddenByForm =
            child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->isHidden();
        child->setParent(client_);
        // The child keeps the same numbers, now counted from the client area's corner.
        child->setGeometry(r);
        if (hiddenByForm)
            child->hide();
    }
}

void TGroupBox::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    // The client area is resized before OnResize runs, so the handler sees the new client size.
    SetGeometryNow(client_, ClientRect());
    if (OnResize)
        Guarded([this] { OnResize(this); });
}

void TPage::SetCaption(std::string_view caption)
{
    caption_.Set(caption);
    setWindowTitle(caption_.Shown());
    // Whatever shows the page's tab can follow the new caption through this signal.
    emit CaptionChanged();
}

void TPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (OnResize)
        Guarded([this] { OnResize(this); });
}

} // namespace tl
