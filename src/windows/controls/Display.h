#pragma once
// The one decoder between the system's bytes and what a control shows.
#include <QString>

#include <string>
#include <string_view>

namespace tl {

// Valid UTF-8 sequences as UTF-8; every other byte as its cp1251 character, so names from old
// cp1251 scenarios stay readable next to the system's own UTF-8 texts.
QString DisplayText(std::string_view bytes);

// What the user typed, as bytes: UTF-8.
std::string TypedBytes(const QString& text);

// A text kept as bytes beside the control that shows it: the bytes come back unchanged while
// the shown text is still the one made from them.
class ShownBytes {
public:
    void Set(std::string_view bytes)
    {
        bytes_.assign(bytes);
        shown_ = DisplayText(bytes);
    }
    const QString& Shown() const { return shown_; }
    std::string BytesFor(const QString& current) const
    {
        return current == shown_ ? bytes_ : TypedBytes(current);
    }

private:
    std::string bytes_;
    QString shown_;
};

} // namespace tl
