// Turns Win32 input messages into the framework's native events.
//
// Pure functions of the message and the modifier state, so the mapping is
// the same for every window and can be checked without a window system.
#pragma once

#include <optional>

#include <windows.h>

#include "ui/backend.h"

namespace ui::win32 {

struct WindowMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
};

// The held modifiers and buttons, as GetKeyState reports them at the time
// the message was posted.
struct ModifierKeys {
    bool shift = false, alt = false, ctrl = false;
    bool left = false, right = false, middle = false;
};

ShiftState ShiftFrom(const ModifierKeys& keys);

// Pointer messages carry the buttons and Shift/Ctrl in wparam; Alt is not
// among them, so it comes from the keyboard state.
ShiftState ShiftFromPointerFlags(WPARAM flags, bool alt_down);

// True for the messages EventFromInput turns into events.
bool IsInputMessage(UINT message);

// PointerMove, ButtonDown/Up or KeyDown for the input messages the framework
// knows (WM_MOUSEMOVE, the left/right/middle button messages, WM_KEYDOWN and
// WM_SYSKEYDOWN, so that Alt and F10 are keys like the others); nothing for
// any other message.
std::optional<NativeEvent> EventFromInput(const WindowMessage& message, const ModifierKeys& keys);

// The modifier state of the calling thread right now (GetKeyState).
ModifierKeys CurrentModifierKeys();

}  // namespace ui::win32
