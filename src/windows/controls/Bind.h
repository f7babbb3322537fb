#pragma once
// One line of a window's binding table: the component's event runs the window's handler.
#include <utility>

#include "windows/controls/Menu.h"

#define TL_BIND(component, event, handler) \
    ((component)->event = [this](auto&&... args) { this->handler(std::forward<decltype(args)>(args)...); })

#define TL_BIND_MENU(item, handler) \
    (::tl::OnClick(item) = [this](::tl::TObject* sender) { this->handler(sender); })
