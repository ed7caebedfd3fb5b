/*
 * Reads a key event's symbol without regard to modifiers, and translates X's state mask into
 * ShiftState bits.
 */
#include "ui/backends/x11/keys.h"

namespace ui::x11 {

std::uint32_t UnshiftedKeysym(const XKeyEvent& event) {
    XKeyEvent copy = event;  // Xlib's signature is not const
    // Index 0 is the key's unshifted column, so Shift+A still reads as the symbol for a.
    return static_cast<std::uint32_t>(XLookupKeysym(&copy, 0));
}

// Bits are gathered independently; lock modifiers such as Caps Lock are ignored.
ShiftState ShiftFromState(unsigned int state) {
    ShiftState shift;
    if (state & ShiftMask) shift.bits |= ShiftState::Shift;
    if (state & ControlMask) shift.bits |= ShiftState::Ctrl;
    if (state & Mod1Mask) shift.bits |= ShiftState::Alt;
    if (state & Button1Mask) shift.bits |= ShiftState::Left;
    if (state & Button2Mask) shift.bits |= ShiftState::Middle;
    if (state & Button3Mask) shift.bits |= ShiftState::Right;
    return shift;
}

}  // namespace ui::x11
