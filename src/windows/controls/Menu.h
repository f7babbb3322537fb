#pragma once
// Main menu items are the form file's actions; their click handler is bound here and runs
// through the event-loop guard.
#include <QAction>

#include <string>

#include "windows/controls/Events.h"

namespace tl {

// The click handler of a menu item, made on first use.
TNotifyEvent& OnClick(QAction* item);

std::string Caption(const QAction* item);

} // namespace tl
