#pragma once
// Edit and memo: texts are bytes, given back unchanged while the user has not changed them.
#include <QLineEdit>
#include <QPlainTextEdit>

#include <string>
#include <string_view>
#include <vector>

#include "windows/controls/Display.h"
#include "windows/controls/Events.h"

namespace tl {

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);

    std::string Text() const { return bytes_.BytesFor(text()); }
    // Runs the change handler when the new text differs from the old one.
    void SetText(std::string_view text);

    TNotifyEvent OnChange;
    TKeyEvent OnKeyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ShownBytes bytes_;
};

class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

    std::vector<std::string> Lines() const;
    // Setting the lines from code runs no handler.
    void SetLines(const std::vector<std::string>& lines);
    // The text is cut into lines at CR LF, lone CR and lone LF.
    void SetText(std::string_view text);
    // The lines, each followed by LF.
    std::string Text() const;

    TNotifyEvent OnChange;

private:
    std::vector<std::string> lines_;
    int programDepth_ = 0;
};

} // namespace tl
