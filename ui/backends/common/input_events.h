// The NativeEvents that pointer and key input become, built in one place
// for the backends that translate a window system's input themselves
// (X11, Wayland): each gives its own numbers, the event comes out alike.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/backend.h"

namespace ui::common {

// A window system's numbers for the three buttons the program knows.
struct ButtonNumbers {
    std::uint32_t left, middle, right;
};

// The button `number` is, by `numbers`; nothing for the wheel and extra buttons.
std::optional<MouseButton> MouseButtonOf(std::uint32_t number, const ButtonNumbers& numbers);
// The ShiftState bit that says `button` is held.
std::uint8_t HeldBit(MouseButton button);

NativeEvent PointerMoveEvent(WindowHandle window, Point position, ShiftState held);
NativeEvent ButtonEvent(WindowHandle window, bool pressed, MouseButton button, Point position, ShiftState held);
// A key press, by the symbol the key reads as without modifiers: a
// modifier's own press reads as held (see ShiftOfModifierKey).
NativeEvent KeyDownEvent(WindowHandle window, std::uint32_t unshifted_keysym, ShiftState held);

}  // namespace ui::common
