// The seat's pointer and keyboard as the framework's native events.
//
// What the compositor sends is kept in the order it came and translated one
// event at a time when the backend takes it, so the core handles each (and
// may ask for a leave report, say) before the next is translated, as with
// X events read one by one.
//
//   pointer enter      PointerMove where it entered: a window that comes to
//                      lie under a resting pointer hears of it as of a move;
//                      the pointer is hidden over the program's surfaces
//                      (set again at every enter, with its serial)
//   pointer motion     PointerMove in the window's client coordinates
//   pointer leave      PointerLeave, only when one was asked for, once (the
//                      pointer moving onto another output leaves too)
//   buttons            ButtonDown/ButtonUp for left, right and middle; a
//                      press activates the window (common::WindowRules)
//   key press          KeyDown to the active window, with the virtual key
//                      of the key's unshifted symbol; no auto-repeat
//
// Positions are device pixels: surface units times the output's scale. A
// keyboard or pointer that appears or goes while the program runs (the
// seat's capabilities change) is taken up or let go.
#pragma once

#include <cstdint>
#include <deque>
#include <variant>
#include <vector>

#include "ui/backend.h"
#include "ui/backends/common/window_rules.h"
#include "ui/backends/wayland/keys.h"
#include "ui/backends/wayland/windows.h"

namespace ui::wayland {

class Input {
public:
    // `takes_input` false: the seat is left alone entirely.
    Input(DisplayConnection& connection, WaylandWindows& windows, common::WindowRules& rules, const Stage& stage,
          bool takes_input);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    bool HasQueued() const { return !queue_.empty(); }
    // Translates what came, in order, until `out` got something or nothing
    // is left.
    void TakeQueued(std::vector<NativeEvent>& out);
    // Where the compositor last reported the pointer over our surfaces, in
    // stage coordinates; the stage's centre before it has reported one.
    Point CursorPos() const;
    // The pointer over `window` is hidden (or left as the compositor shows
    // it) from the next time it enters; at once when it is over it now.
    void PointerHiddenChanged(WindowHandle window);

private:
    struct Enter {
        wl_surface* surface;
        double x, y;
    };
    struct Leave {
        wl_surface* surface;
    };
    struct Motion {
        double x, y;
    };
    struct Button {
        std::uint32_t button;
        bool pressed;
    };
    struct Key {
        std::uint32_t key;
    };
    struct Modifiers {
        std::uint32_t depressed, latched, locked, group;
    };
    using Raw = std::variant<Enter, Leave, Motion, Button, Key, Modifiers>;

    void Translate(const Raw& raw, std::vector<NativeEvent>& out);
    void Seen(const Enter& enter, std::vector<NativeEvent>& out);
    void Moved(double x, double y, std::vector<NativeEvent>& out);
    void Pressed(const Button& button, std::vector<NativeEvent>& out);
    void KeyPressed(const Key& key, std::vector<NativeEvent>& out);
    // The surface `surface` has the pointer: hide it there if it is to be.
    void ApplyPointerShape(wl_surface* surface);
    ShiftState Held() const;

    // Listener callbacks (they only record).
    void Capabilities(std::uint32_t capabilities);
    static const wl_pointer_listener kPointerListener;
    static const wl_keyboard_listener kKeyboardListener;

    DisplayConnection& connection_;
    WaylandWindows& windows_;
    common::WindowRules& rules_;
    const Stage& stage_;
    bool takes_input_;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    Keymap keymap_;
    std::deque<Raw> queue_;

    // As the compositor last said (for the pointer's shape, set at once).
    wl_surface* entered_surface_ = nullptr;
    std::uint32_t enter_serial_ = 0;
    // As translated so far.
    wl_surface* pointer_surface_ = nullptr;  // the surface it is over, null when outside ours
    bool reported_ = false;
    Point position_;            // stage coordinates, device pixels
    std::uint8_t buttons_ = 0;  // ShiftState's Left, Right, Middle bits held
};

}  // namespace ui::wayland
