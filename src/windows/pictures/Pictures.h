#pragma once
// The program's pictures: the application icon "AppIcon" (32 x 32, 16 colours), the error sign
// of the message window (32 x 32) and the open-file glyph (18 x 18).
#include <QIcon>
#include <QPixmap>

#include <string_view>

namespace tl {

// An empty picture for an unknown name.
QPixmap LoadPicture(std::string_view name);
QIcon LoadAppIcon();

} // namespace tl
