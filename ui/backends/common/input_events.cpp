/*
 * Builds the NativeEvents that pointer and key input turn into. MouseButtonOf and HeldBit
 * translate buttons for the callers; each builder starts from MakeEvent, so fields it leaves unset
 * keep NativeEvent's defaults.
 */
#include "ui/backends/common/input_events.h"

#include "ui/backends/common/keysyms.h"

namespace ui::common {

std::optional<MouseButton> MouseButtonOf(std::uint32_t number, const ButtonNumbers& numbers) {
    if (number == numbers.left) return MouseButton::Left;
    if (number == numbers.middle) return MouseButton::Middle;
    if (number == numbers.right) return MouseButton::Right;
    return std::nullopt;
}

std::uint8_t HeldBit(MouseButton button) {
    switch (button) {
    case MouseButton::Left: return ShiftState::Left;
    case MouseButton::Right: return ShiftState::Right;
    case MouseButton::Middle: return ShiftState::Middle;
    }
    // A value outside the three cases gives no bit, so or-ing the result into a held state changes
    // nothing.
    return 0;
}

NativeEvent PointerMoveEvent(WindowHandle window, Point position, ShiftState held) {
    NativeEvent move = MakeEvent(EventKind::PointerMove, window);
    move.position = position;
    move.shift = held;
    return move;
}

NativeEvent ButtonEvent(WindowHandle window, bool pressed, MouseButton button, Point position, ShiftState held) {
    NativeEvent event = MakeEvent(pressed ? EventKind::ButtonDown : EventKind::ButtonUp, window);
    event.button = button;
    event.position = position;
    event.shift = held;
    return event;
}

NativeEvent KeyDownEvent(WindowHandle window, std::uint32_t unshifted_keysym, ShiftState held) {
    NativeEvent key = MakeEvent(EventKind::KeyDown, window);
    key.key = VirtualKeyFromKeysym(unshifted_keysym);
    key.shift = held;
    // Needs key.key set first. Or-ing keeps what was already held: Shift_L pressed while Ctrl is
    // down reports Ctrl and Shift together.
    key.shift.bits |= ShiftOfModifierKey(key.key);
    return key;
}

}  // namespace ui::common
