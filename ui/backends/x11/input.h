// X events to the backend contract's NativeEvents.
//
//   MotionNotify           PointerMove (client coordinates, buttons held)
//   EnterNotify            PointerMove where it entered: a window that comes
//                          to lie under the pointer hears of it at once
//   LeaveNotify            PointerLeave, only when one was asked for, once
//   ButtonPress/Release    ButtonDown/ButtonUp for buttons 1-3; the wheel
//                          (4-7) and extra buttons are dropped
//   KeyPress               KeyDown with the virtual key of the unshifted symbol
//   Expose                 Expose of that area
//   DestroyNotify          Destroyed for our window, when it was destroyed
//                          from outside or the window it was placed in went
//                          away; reported once per window
//
// Crossings caused by pointer grabs are not pointer movement and are dropped.
// Events for windows that are not ours are dropped.
#pragma once

#include "ui/backends/x11/xlib.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/backend.h"
#include "ui/backends/common/window_rules.h"

namespace ui::x11 {

// The key symbol a key event's key reads as without modifiers.
using KeysymLookup = std::function<std::uint32_t(const XKeyEvent&)>;

class EventTranslator {
public:
    EventTranslator(common::WindowRules& rules, KeysymLookup keysym_of)
        : rules_(rules), keysym_of_(std::move(keysym_of)) {}

    // Appends what `event` means to `out` (nothing, for most events).
    void Translate(const XEvent& event, std::vector<NativeEvent>& out);

private:
    void Moved(Window window, Point position, unsigned int state, std::vector<NativeEvent>& out);
    void Crossing(const XCrossingEvent& event, std::vector<NativeEvent>& out);
    void Button(const XButtonEvent& event, std::vector<NativeEvent>& out);
    void Key(const XKeyEvent& event, std::vector<NativeEvent>& out);
    void Destroy(const XDestroyWindowEvent& event, std::vector<NativeEvent>& out);

    common::WindowRules& rules_;
    KeysymLookup keysym_of_;
};

}  // namespace ui::x11
