/*
 * Maps window messages to events by way of one table of button messages, which both IsInputMessage
 * and EventFromInput search, so the two agree on buttons. Pointer events take their modifiers from
 * the message's flags, key events from the ModifierKeys passed in; both paths end in ShiftFrom,
 * which sets the bits.
 */
#include "ui/backends/win32/input.h"

namespace ui::win32 {
namespace {

// Client coordinates are signed 16-bit values: negative left of or above
// the window while the pointer is captured.
Point PointFromLparam(LPARAM lparam) {
    // The cast to short restores the sign: a word of 0xFFF6 is 65526 unsigned and becomes -10.
    return {static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lparam))),
            static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lparam)))};
}

// The high bit means held down. The low bit is the toggle state, so testing for non-zero would be
// wrong.
bool KeyIsDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

struct ButtonMessage {
    UINT message;
    EventKind kind;
    MouseButton button;
};

constexpr ButtonMessage kButtonMessages[] = {
    {WM_LBUTTONDOWN, EventKind::ButtonDown, MouseButton::Left},
    {WM_LBUTTONUP, EventKind::ButtonUp, MouseButton::Left},
    {WM_RBUTTONDOWN, EventKind::ButtonDown, MouseButton::Right},
    {WM_RBUTTONUP, EventKind::ButtonUp, MouseButton::Right},
    {WM_MBUTTONDOWN, EventKind::ButtonDown, MouseButton::Middle},
    {WM_MBUTTONUP, EventKind::ButtonUp, MouseButton::Middle},
};

}  // namespace

bool IsInputMessage(UINT message) {
    // These three have branches of their own in EventFromInput; a message added here needs one
    // there too.
    if (message == WM_MOUSEMOVE || message == WM_KEYDOWN || message == WM_SYSKEYDOWN) return true;
    for (const ButtonMessage& button : kButtonMessages)
        if (button.message == message) return true;
    return false;
}

ShiftState ShiftFrom(const ModifierKeys& keys) {
    ShiftState state;
    if (keys.shift) state.bits |= ShiftState::Shift;
    if (keys.alt) state.bits |= ShiftState::Alt;
    if (keys.ctrl) state.bits |= ShiftState::Ctrl;
    // Left, right and middle are mouse buttons, not the sides of a modifier key.
    if (keys.left) state.bits |= ShiftState::Left;
    if (keys.right) state.bits |= ShiftState::Right;
    if (keys.middle) state.bits |= ShiftState::Middle;
    return state;
}

ShiftState ShiftFromPointerFlags(WPARAM flags, bool alt_down) {
    // Flags of 0x0005, MK_SHIFT with MK_LBUTTON, give Shift and Left, plus Alt if `alt_down` is
    // set.
    ModifierKeys keys;
    keys.shift = (flags & MK_SHIFT) != 0;
    keys.ctrl = (flags & MK_CONTROL) != 0;
    keys.alt = alt_down;
    keys.left = (flags & MK_LBUTTON) != 0;
    keys.right = (flags & MK_RBUTTON) != 0;
    keys.middle = (flags & MK_MBUTTON) != 0;
    return ShiftFrom(keys);
}

std::optional<NativeEvent> EventFromInput(const WindowMessage& message, const ModifierKeys& keys) {
    NativeEvent event;
    event.window = reinterpret_cast<WindowHandle>(message.window);
    if (message.message == WM_MOUSEMOVE) {
        event.kind = EventKind::PointerMove;
        event.position = PointFromLparam(message.lparam);
        event.shift = ShiftFromPointerFlags(message.wparam, keys.alt);
        return event;
    }
    for (const ButtonMessage& button : kButtonMessages) {
        if (button.message != message.message) continue;
        event.kind = button.kind;
        event.button = button.button;
        event.position = PointFromLparam(message.lparam);
        // A button's own flag is already set in its down message and cleared in its up message, so
        // the event carries the state after the change.
        event.shift = ShiftFromPointerFlags(message.wparam, keys.alt);
        return event;
    }
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
        event.kind = EventKind::KeyDown;
        // Virtual-key codes fit in one byte. The repeat information in lparam is not read, so a
        // held key gives further KeyDown events.
        event.key = static_cast<int>(message.wparam & 0xFF);
        event.shift = ShiftFrom(keys);
        return event;
    }
    return std::nullopt;
}

// GetKeyState follows the messages this thread has taken from its queue, not the hardware, so the
// result fits the message being handled when called on that thread.
ModifierKeys CurrentModifierKeys() {
    ModifierKeys keys;
    keys.shift = KeyIsDown(VK_SHIFT);
    keys.alt = KeyIsDown(VK_MENU);
    keys.ctrl = KeyIsDown(VK_CONTROL);
    keys.left = KeyIsDown(VK_LBUTTON);
    keys.right = KeyIsDown(VK_RBUTTON);
    keys.middle = KeyIsDown(VK_MBUTTON);
    return keys;
}

}  // namespace ui::win32
