#pragma once
// The 16-bit virtual key codes that key handlers receive.
#include <QKeyEvent>

#include <cstdint>

#include "windows/controls/Events.h"

namespace tl {

inline constexpr uint16_t VK_RETURN = 13;

// 0 for a key without a code.
uint16_t VirtualKeyOf(const QKeyEvent* event);
TShiftState ShiftStateOf(const QKeyEvent* event);

} // namespace tl
