// Keys and modifiers as X reports them: a key event's key symbol, and the
// modifier and button state of an event. Symbols become virtual keys in
// common/keysyms.h, which the Wayland backend shares.
#pragma once

#include "ui/backends/x11/xlib.h"

#include <cstdint>

#include "ui/types.h"

namespace ui::x11 {

// The key symbol a key event's key reads as without modifiers.
std::uint32_t UnshiftedKeysym(const XKeyEvent& event);

// Shift, Ctrl, Alt and the held pointer buttons from an event's `state`.
ShiftState ShiftFromState(unsigned int state);

}  // namespace ui::x11
