#pragma once
// Labels, panels, group boxes and notebook pages.
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

#include <string>
#include <string_view>

#include "windows/controls/Display.h"
#include "windows/controls/Events.h"

namespace tl {

class TLabel : public QLabel {
    Q_OBJECT
public:
    // Shown as plain text: a caption with "<b>" in it is not markup.
    explicit TLabel(QWidget* parent = nullptr) : QLabel(parent) { setTextFormat(Qt::PlainText); }
    std::string Caption() const { return caption_.BytesFor(text()); }
    void SetCaption(std::string_view caption);

private:
    ShownBytes caption_;
};

enum class TBevelCut { bvNone, bvLowered, bvRaised };

// The form files give the bevels and the colour as the properties "bevelOuter" and "bevelInner"
// ("lowered", "raised") and "color" ("btnFace", "btnShadow").
class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr) : QFrame(parent) {}
    TBevelCut BevelOuter() const;
    TBevelCut BevelInner() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Children sit in the client area below the caption, so their positions do not depend on how
// the style draws the frame.
class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kFrame = 2;
    static constexpr int kCaptionHeight = 17;

    explicit TGroupBox(QWidget* parent = nullptr);

    QWidget* Client() const { return client_; }
    std::string Caption() const { return caption_.BytesFor(title()); }
    void SetCaption(std::string_view caption);
    // Moves the children that the form file put into the box into its client area.
    void AdoptChildren();

    TNotifyEvent OnResize;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect ClientRect() const;

    QWidget* client_;
    ShownBytes caption_;
};

// A page of a notebook; its caption is the page's tab.
class TPage : public QWidget {
    Q_OBJECT
public:
    explicit TPage(QWidget* parent = nullptr) : QWidget(parent) {}

    std::string Caption() const { return caption_.BytesFor(windowTitle()); }
    void SetCaption(std::string_view caption);

    TNotifyEvent OnResize;

signals:
    void CaptionChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ShownBytes caption_;
};

} // namespace tl
