// X key symbols to the virtual key numbers of ui/keys.h, and X modifier
// state to ShiftState.
#pragma once

#include "ui/backends/x11/xlib.h"

#include "ui/types.h"

namespace ui::x11 {

// The number reported for a key this table does not know; it is still a
// key press (any key ends the slideshow), so it is reported, with this
// number, rather than dropped.
constexpr int kUnknownVirtualKey = 0xFF;

// The virtual key of `symbol`, as the key's unshifted symbol reads it
// (letters either case). kUnknownVirtualKey for symbols without one.
int VirtualKeyFromKeysym(KeySym symbol);

// Shift, Ctrl, Alt and the held pointer buttons from an event's `state`.
ShiftState ShiftFromState(unsigned int state);

// The modifier that `virtual_key` is itself (a Shift key adds Shift, ...),
// so a modifier's own press reads as held, the way the key is down while
// its press is handled; 0 for other keys.
std::uint8_t ShiftOfModifierKey(int virtual_key);

}  // namespace ui::x11
