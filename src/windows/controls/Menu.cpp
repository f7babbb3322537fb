/*
 * Binds a click handler to a QAction by hanging a MenuClick child object on it that owns the
 * handler and runs it guarded when the action is triggered.
 */
#include "windows/controls/Menu.h"

#include "windows/controls/Display.h"
#include "windows/controls/Guard.h"

namespace tl {
namespace {

class MenuClick : public QObject {
public:
    explicit MenuClick(QAction* item) : QObject(item)
    {
        setObjectName("tl_menuClick");
        connect(item, &QAction::triggered, this, [this, item] {
            if (handler)
                Guarded([this, item] { handler(item); });
        });
    }
    TNotifyEvent handler;
};

} // namespace

TNotifyEvent& OnClick(QAction* item)
{
    // Looked up by object name among direct children, so repeated calls reuse one MenuClick and
    // one connection.
    auto* click = item->findChild<MenuClick*>("tl_menuClick", Qt::FindDirectChildrenOnly);
    if (!click)
        click = new MenuClick(item);
    return click->handler;
}

std::string Caption(const QAction* item) { return TypedBytes(item->text()); }

} // namespace tl
