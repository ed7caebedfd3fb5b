// Keyboard input for a top-level window without a window manager's help:
// the input focus goes to the window, and the keyboard is grabbed for it so
// key presses reach it wherever the pointer is. Another client may hold a
// grab for a moment (a menu closing, a hotkey daemon); the grab is tried a
// few times, briefly, and the window goes on with the focus alone when it
// cannot be had.
#pragma once

#include "ui/backends/x11/xlib.h"

#include <chrono>

namespace ui::x11 {

struct GrabRetry {
    int attempts = 10;
    std::chrono::milliseconds pause{50};
};

// Focus and grab; true when the grab was had.
bool TakeKeyboard(Display* display, Window window, GrabRetry retry = {});
void ReleaseKeyboard(Display* display);

}  // namespace ui::x11
