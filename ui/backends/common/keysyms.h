// Key symbols to the virtual key numbers of ui/keys.h.
//
// X11 and Wayland name keys by the same key symbols (xkbcommon's are X's,
// value for value), so both backends map them here. A symbol is a plain
// 32-bit number.
#pragma once

#include <cstdint>

#include "ui/types.h"

namespace ui::common {

// The number reported for a key this table does not know; it is still a
// key press (any key ends the slideshow), so it is reported, with this
// number, rather than dropped.
constexpr int kUnknownVirtualKey = 0xFF;

// The virtual key of `symbol`, as the key's unshifted symbol reads it
// (letters either case). kUnknownVirtualKey for symbols without one.
int VirtualKeyFromKeysym(std::uint32_t symbol);

// The modifier that `virtual_key` is itself (a Shift key adds Shift, ...),
// so a modifier's own press reads as held, the way the key is down while
// its press is handled; 0 for other keys.
std::uint8_t ShiftOfModifierKey(int virtual_key);

}  // namespace ui::common
