// The seat's pointer, keyboard and touch as the framework's native events.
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
//                      pointer moving onto another output leaves too); not
//                      when the pointer device itself went away
//   buttons            ButtonDown/ButtonUp for left, right and middle; a
//                      press activates the window (common::WindowRules)
//   touch              a touch's first point going down or moving is the
//                      pointer moving there (PointerMove), as Windows makes
//                      a touch into pointer movement
//   key press          KeyDown to the active window, with the virtual key
//                      of the key's unshifted symbol; a held key repeats
//                      (key_repeat.h), and a key already down when the
//                      keyboard comes counts as pressed then
//
// Where the pointer is, for the core, is pointer_place.h's: a pointer
// that reports only later, or comes back, continues from the place the
// core was told. Positions are screen coordinates (device pixels), from
// surface units by the stage's mapping. A keyboard, pointer or touch screen
// that appears or goes while the program runs (the seat's capabilities
// change) is taken up or let go.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <variant>
#include <vector>

#include "ui/backend.h"
#include "ui/backends/common/window_rules.h"
#include "ui/backends/wayland/key_repeat.h"
#include "ui/backends/wayland/keys.h"
#include "ui/backends/wayland/pointer_place.h"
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

    // Translates what came, in order, until `out` got something or nothing
    // is left; then a held key's repeat, when it is due.
    void Translate(std::vector<NativeEvent>& out);
    // When a held key repeats next.
    std::optional<TimeMs> NextDue() const { return repeat_.NextDue(); }
    // Where the pointer is, in screen coordinates (pointer_place.h); the
    // screen's centre before anything has told.
    Point CursorPos();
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
        wl_pointer* pointer;  // the device it came from
    };
    struct Motion {
        double x, y;
    };
    struct Button {
        std::uint32_t button;
        bool pressed;
    };
    struct Touch {
        wl_surface* surface;  // where it went down (null for a motion)
        std::int32_t id;
        double x, y;
    };
    struct TouchUp {
        std::int32_t id;
    };
    struct Key {
        std::uint32_t key;
        bool pressed;
    };
    struct KeyboardEnter {
        std::vector<std::uint32_t> held;
    };
    struct KeyboardLeave {};
    struct Modifiers {
        std::uint32_t depressed, latched, locked, group;
    };
    struct RepeatInfo {
        std::int32_t rate, delay;
    };
    using Raw = std::variant<Enter, Leave, Motion, Button, Touch, TouchUp, Key, KeyboardEnter, KeyboardLeave, Modifiers,
                             RepeatInfo>;

    void TranslateOne(const Raw& raw, std::vector<NativeEvent>& out);
    void Seen(const Enter& enter, std::vector<NativeEvent>& out);
    void Left(const Leave& leave, std::vector<NativeEvent>& out);
    void Moved(double x, double y, std::vector<NativeEvent>& out);
    void Pressed(const Button& button, std::vector<NativeEvent>& out);
    void Touched(const Touch& touch, std::vector<NativeEvent>& out);
    void KeyChanged(const Key& key, std::vector<NativeEvent>& out);
    void KeyDown(std::uint32_t key, std::vector<NativeEvent>& out);
    // A move of the pointer to `position` over `window`, for the core.
    void ReportMove(WindowHandle window, Point position, std::vector<NativeEvent>& out) const;
    // The surface `surface` has the pointer: hide it there if it is to be.
    void ApplyPointerShape(wl_surface* surface);
    ShiftState Held() const;

    // Listener callbacks (they only record).
    void Capabilities(std::uint32_t capabilities);
    static const wl_pointer_listener kPointerListener;
    static const wl_keyboard_listener kKeyboardListener;
    static const wl_touch_listener kTouchListener;

    DisplayConnection& connection_;
    WaylandWindows& windows_;
    common::WindowRules& rules_;
    const Stage& stage_;
    bool takes_input_;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    wl_touch* touch_ = nullptr;
    Keymap keymap_;
    std::deque<Raw> queue_;

    // As the compositor last said (for the pointer's shape, set at once,
    // and for where the pointer is, told before it is translated).
    wl_surface* entered_surface_ = nullptr;
    std::uint32_t enter_serial_ = 0;
    struct Told {
        wl_surface* surface;
        double x, y;
    };
    std::optional<Told> told_;
    // As translated so far.
    wl_surface* pointer_surface_ = nullptr;  // the surface it is over, null when outside ours
    PointerPlace place_;
    std::optional<std::int32_t> touch_id_;  // the touch point that moves the pointer
    wl_surface* touch_surface_ = nullptr;   // where it went down
    std::uint8_t buttons_ = 0;              // ShiftState's Left, Right, Middle bits held
    KeyRepeat repeat_;
};

}  // namespace ui::wayland
