/*
 * Places child widgets and keeps anchored ones in place as their parents resize. SetAnchors stores
 * the anchor bits and the current right and bottom gaps as dynamic properties on the control and
 * installs one AnchorKeeper on its parent, whose every resize then moves or stretches each
 * anchored child so those gaps stay the same. SetBounds and its one-side variants set geometry at
 * once, even on hidden widgets, and take the gaps again.
 */
#include "windows/controls/Layout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QResizeEvent>

#include "windows/controls/Containers.h"
#include "windows/controls/Notebook.h"

namespace tl {
namespace {

const char* const kAnchors = "tl_anchors";
const char* const kGapRight = "tl_gapRight";
const char* const kGapBottom = "tl_gapBottom";
const char* const kKeeper = "tl_anchorKeeper";

// Applies the anchors of a parent's children whenever the parent is resized; it runs before
// the parent's own resize handler, as the forms expect.
class AnchorKeeper : public QObject {
public:
    // As a child of the parent it goes with it, and its object name lets SetAnchors find it.
    explicit AnchorKeeper(QWidget* parent) : QObject(parent) { setObjectName(kKeeper); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == parent())
            Apply(static_cast<QWidget*>(watched));
        // Never consumes the event, so the parent's own resize handling runs after the anchors are
        // applied.
        return false;
    }

private:
    static void Apply(QWidget* parent)
    {
        const int pw = parent->width();
        const int ph = parent->height();
        for (QObject* object : parent->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            // Only direct child widgets that are not windows and carry anchors are moved.
            if (!child || child->isWindow())
                continue;
            const QVariant anchorsValue = child->property(kAnchors);
            if (!anchorsValue.isValid())
                continue;
            const unsigned anchors = anchorsValue.toUInt();
            QRect r = child->geometry();
            const int gapRight = child->property(kGapRight).toInt();
            const int gapBottom = child->property(kGapBottom).toInt();
            // Both sides stretch: parent 400 wide, child at x 10 with gap 20 gives width 400 - 10
            // - 20 = 370; right alone keeps the width, so a 100-wide child moves to x 280.
            if ((anchors & akRight) && (anchors & akLeft))
                r.setWidth(std::max(0, pw - r.x() - gapRight));
            else if (anchors & akRight)
                r.moveLeft(pw - r.width() - gapRight);
            if ((anchors & akBottom) && (anchors & akTop))
                r.setHeight(std::max(0, ph - r.y() - gapBottom));
            else if (anchors & akBottom)
                r.moveTop(ph - r.height() - gapBottom);
            if (r != child->geometry())
                SetGeometryNow(child, r);
        }
    }
};

void RecordGaps(QWidget* control)
{
    QWidget* parent = control->parentWidget();
    // Gaps are kept only for controls that have a parent and already carry anchors.
    if (!parent || !control->property(kAnchors).isValid())
        return;
    const QRect r = control->geometry();
    control->setProperty(kGapRight, parent->width() - (r.x() + r.width()));
    control->setProperty(kGapBottom, parent->height() - (r.y() + r.height()));
}

unsigned ParseAnchors(const QString& text)
{
    unsigned anchors = 0;
    // Words are split at '|' and trimmed; unknown ones are ignored, so "left | top" gives
    // akLeft|akTop and an empty text gives 0.
    for (const QString& part : text.split('|', Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (p == "left") anchors |= akLeft;
        else if (p == "top") anchors |= akTop;
        else if (p == "right") anchors |= akRight;
        else if (p == "bottom") anchors |= akBottom;
    }
    return anchors;
}

} // namespace

QWidget* ClientOf(const QWidget* control)
{
    if (auto* box = qobject_cast<const TGroupBox*>(control))
        return box->Client();
    if (auto* window = qobject_cast<const QMainWindow*>(control))
        if (window->centralWidget())
            return window->centralWidget();
    // Any other control is its own client area; so is a main window without a central widget.
    return const_cast<QWidget*>(control);
}

int ClientWidth(const QWidget* control) { return ClientOf(control)->width(); }
int ClientHeight(const QWidget* control) { return ClientOf(control)->height(); }
int Left(const QWidget* control) { return control->x(); }
int Top(const QWidget* control) { return control->y(); }
int Width(const QWidget* control) { return control->width(); }
int Height(const QWidget* control) { return control->height(); }

void SetGeometryNow(QWidget* widget, const QRect& rect)
{
    const QSize oldSize = widget->size();
    const bool hidden = !widget->isVisible();
    widget->setGeometry(rect);
    // A hidden widget would get its resize event only when shown; the rules below it must
    // hold as soon as the size is set.
    if (hidden && widget->testAttribute(Qt::WA_PendingResizeEvent)) {
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent event(rect.size(), oldSize);
        QCoreApplication::sendEvent(widget, &event);
    }
}

void SetBounds(QWidget* control, int left, int top, int width, int height)
{
    // Negative sizes clamp to 0, and the gaps are taken again so the anchors keep the new place.
    SetGeometryNow(control, QRect(left, top, std::max(0, width), std::max(0, height)));
    RecordGaps(control);
}

void SetLeft(QWidget* control, int left) { SetBounds(control, left, control->y(), control->width(), control->height()); }
void SetWidth(QWidget* control, int width) { SetBounds(control, control->x(), control->y(), width, control->height()); }
void SetHeight(QWidget* control, int height) { SetBounds(control, control->x(), control->y(), control->width(), height); }

void SetAnchors(QWidget* control, unsigned anchors)
{
    control->setProperty(kAnchors, anchors);
    RecordGaps(control);
    QWidget* parent = control->parentWidget();
    // One keeper per parent: a second anchored child reuses the filter already installed.
    if (parent && !parent->findChild<AnchorKeeper*>(kKeeper, Qt::FindDirectChildrenOnly))
        parent->installEventFilter(new AnchorKeeper(parent));
}

unsigned Anchors(const QWidget* control)
{
    const QVariant v = control->property(kAnchors);
    return v.isValid() ? v.toUInt() : (akLeft | akTop);
}

void AdoptForm(QWidget* form)
{
    if (auto* window = qobject_cast<QMainWindow*>(form)) {
        if (QWidget* central = window->centralWidget()) {
            const QWidget* menu = window->menuWidget();
            const int menuHeight = menu ? menu->height() : 0;
            // The central widget fills the form below the menu: a 600 by 400 form with a 25-high
            // menu gives 0, 25, 600, 375.
            SetGeometryNow(central, QRect(0, menuHeight, form->width(), form->height() - menuHeight));
        }
    }
    for (TGroupBox* box : form->findChildren<TGroupBox*>())
        box->AdoptChildren();
    for (TNotebook* notebook : form->findChildren<TNotebook*>())
        notebook->AdoptPages();
    // Anchors are read last, after group boxes and notebooks have adopted their children, so each
    // gap is measured against the parent the control has by then.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        const QVariant text = w->property("anchors");
        if (text.isValid())
            SetAnchors(w, ParseAnchors(text.toString()));
    }
}

void SetTabOrder(std::initializer_list<QWidget*> chain)
{
    QWidget* previous = nullptr;
    for (QWidget* w : chain) {
        // Each widget is chained after the one before it; a list of fewer than two sets nothing.
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace tl
