#pragma once
// Geometry as the forms state it: positions are relative to the parent's client area, anchored
// edges keep their distance to the parent's edges, and a size set from code reaches the resize
// handlers at once, also while the control is hidden.
#include <QRect>
#include <QWidget>

#include <initializer_list>

namespace tl {

enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// The widget whose children are the control's children: a group box's inner area, a main
// window's central widget, or the control itself.
QWidget* ClientOf(const QWidget* control);
int ClientWidth(const QWidget* control);
int ClientHeight(const QWidget* control);

int Left(const QWidget* control);
int Top(const QWidget* control);
int Width(const QWidget* control);
int Height(const QWidget* control);

// Bounds set by code: the anchored distances are taken anew from the new bounds.
void SetBounds(QWidget* control, int left, int top, int width, int height);
void SetLeft(QWidget* control, int left);
void SetWidth(QWidget* control, int width);
void SetHeight(QWidget* control, int height);

// Moves and sizes the widget and delivers its resize event now, hidden or not.
void SetGeometryNow(QWidget* widget, const QRect& rect);

// Anchors from now on, with the distances that the current bounds give.
void SetAnchors(QWidget* control, unsigned anchors);
unsigned Anchors(const QWidget* control);

// After a form's setupUi: group boxes take their children into their client area, notebooks
// take their pages, the main window's client area gets its design bounds, and every control
// with an "anchors" property ("left|top|right|bottom") is anchored.
void AdoptForm(QWidget* form);

// The focus chain in the order given.
void SetTabOrder(std::initializer_list<QWidget*> chain);

} // namespace tl
