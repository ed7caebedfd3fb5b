#include "ui/backends/wayland/input.h"

#include <linux/input-event-codes.h>
#include <unistd.h>

#include <cmath>

#include "ui/backends/common/keysyms.h"

namespace ui::wayland {
namespace {

int ToDevice(double surface_units, int scale) { return static_cast<int>(std::floor(surface_units * scale)); }

}  // namespace

const wl_pointer_listener Input::kPointerListener = {
    // enter
    [](void* self, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
        auto* input = static_cast<Input*>(self);
        input->entered_surface_ = surface;
        input->enter_serial_ = serial;
        input->ApplyPointerShape(surface);
        input->queue_.push_back(Enter{surface, wl_fixed_to_double(x), wl_fixed_to_double(y)});
    },
    // leave
    [](void* self, wl_pointer*, std::uint32_t, wl_surface* surface) {
        auto* input = static_cast<Input*>(self);
        if (input->entered_surface_ == surface) input->entered_surface_ = nullptr;
        input->queue_.push_back(Leave{surface});
    },
    // motion
    [](void* self, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        static_cast<Input*>(self)->queue_.push_back(Motion{wl_fixed_to_double(x), wl_fixed_to_double(y)});
    },
    // button
    [](void* self, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button, std::uint32_t state) {
        static_cast<Input*>(self)->queue_.push_back(Button{button, state == WL_POINTER_BUTTON_STATE_PRESSED});
    },
    // axis: the wheel is not watched
    [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    // frame, axis source, axis stop, axis discrete
    [](void*, wl_pointer*) {}, [](void*, wl_pointer*, std::uint32_t) {},
    [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {}, [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    nullptr,  // axis_value120: from version 8 on, not bound here
};

const wl_keyboard_listener Input::kKeyboardListener = {
    // keymap
    [](void* self, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) static_cast<Input*>(self)->keymap_.Load(fd, size);
        close(fd);
    },
    // enter, leave: the keys go to the active window whichever of our surfaces has the focus
    [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
    [](void*, wl_keyboard*, std::uint32_t, wl_surface*) {},
    // key
    [](void* self, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
        if (state == WL_KEYBOARD_KEY_STATE_PRESSED) static_cast<Input*>(self)->queue_.push_back(Key{key});
    },
    // modifiers
    [](void* self, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
       std::uint32_t group) {
        static_cast<Input*>(self)->queue_.push_back(Modifiers{depressed, latched, locked, group});
    },
    // repeat info: no auto-repeat here
    [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
};

Input::Input(DisplayConnection& connection, WaylandWindows& windows, common::WindowRules& rules, const Stage& stage,
             bool takes_input)
    : connection_(connection), windows_(windows), rules_(rules), stage_(stage), takes_input_(takes_input) {
    // The devices the seat has already, and those it gets or loses later.
    if (takes_input_ && connection_.seat())
        connection_.ListenToSeat([this](std::uint32_t capabilities) { Capabilities(capabilities); });
}

Input::~Input() {
    connection_.ListenToSeat(nullptr);
    if (pointer_) wl_pointer_destroy(pointer_);
    if (keyboard_) wl_keyboard_destroy(keyboard_);
}

void Input::Capabilities(std::uint32_t capabilities) {
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (pointer && !pointer_) {
        pointer_ = wl_seat_get_pointer(connection_.seat());
        wl_pointer_add_listener(pointer_, &kPointerListener, this);
    } else if (!pointer && pointer_) {
        wl_pointer_release(pointer_);
        pointer_ = nullptr;
        entered_surface_ = nullptr;
        if (pointer_surface_) queue_.push_back(Leave{pointer_surface_});
    }
    if (keyboard && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(connection_.seat());
        wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
    } else if (!keyboard && keyboard_) {
        wl_keyboard_release(keyboard_);
        keyboard_ = nullptr;
    }
}

void Input::ApplyPointerShape(wl_surface* surface) {
    if (!pointer_ || !surface) return;
    const WindowHandle window = windows_.WindowOf(surface);
    const common::WindowRecord* record = window ? rules_.Live(window) : nullptr;
    // Over the stage itself (the show's cover) the pointer is hidden too.
    const bool hidden = window ? record && record->pointer_hidden : surface == stage_.surface();
    if (hidden) wl_pointer_set_cursor(pointer_, enter_serial_, nullptr, 0, 0);
}

void Input::PointerHiddenChanged(WindowHandle window) {
    if (entered_surface_ && windows_.WindowOf(entered_surface_) == window) ApplyPointerShape(entered_surface_);
}

Point Input::CursorPos() const {
    if (reported_) return position_;
    const Size size = stage_.area().size();
    return {size.width / 2, size.height / 2};
}

void Input::TakeQueued(std::vector<NativeEvent>& out) {
    while (!queue_.empty() && out.empty()) {
        const Raw raw = queue_.front();
        queue_.pop_front();
        Translate(raw, out);
    }
}

void Input::Translate(const Raw& raw, std::vector<NativeEvent>& out) {
    if (const auto* enter = std::get_if<Enter>(&raw)) {
        Seen(*enter, out);
    } else if (const auto* leave = std::get_if<Leave>(&raw)) {
        if (leave->surface != pointer_surface_) return;
        pointer_surface_ = nullptr;
        const WindowHandle window = windows_.WindowOf(leave->surface);
        if (window && rules_.PointerLeft(window)) out.push_back(MakeEvent(EventKind::PointerLeave, window));
    } else if (const auto* motion = std::get_if<Motion>(&raw)) {
        Moved(motion->x, motion->y, out);
    } else if (const auto* button = std::get_if<Button>(&raw)) {
        Pressed(*button, out);
    } else if (const auto* key = std::get_if<Key>(&raw)) {
        KeyPressed(*key, out);
    } else if (const auto* modifiers = std::get_if<Modifiers>(&raw)) {
        keymap_.UpdateModifiers(modifiers->depressed, modifiers->latched, modifiers->locked, modifiers->group);
    }
}

void Input::Seen(const Enter& enter, std::vector<NativeEvent>& out) {
    const WindowHandle window = windows_.WindowOf(enter.surface);
    if (!window && enter.surface != stage_.surface()) return;  // not ours
    pointer_surface_ = enter.surface;
    if (window) rules_.PointerEntered(window);
    Moved(enter.x, enter.y, out);
}

void Input::Moved(double x, double y, std::vector<NativeEvent>& out) {
    if (!pointer_surface_) return;
    const int scale = stage_.scale();
    const Point local{ToDevice(x, scale), ToDevice(y, scale)};
    const WindowHandle window = windows_.WindowOf(pointer_surface_);
    const Point origin = window ? windows_.Origin(window) : Point{};
    position_ = {origin.x + local.x, origin.y + local.y};
    reported_ = true;
    if (!window || !rules_.Live(window)) return;
    NativeEvent move = MakeEvent(EventKind::PointerMove, window);
    move.position = local;
    move.shift = Held();
    out.push_back(move);
}

void Input::Pressed(const Button& button, std::vector<NativeEvent>& out) {
    MouseButton which;
    std::uint8_t bit;
    switch (button.button) {
    case BTN_LEFT: which = MouseButton::Left, bit = ShiftState::Left; break;
    case BTN_RIGHT: which = MouseButton::Right, bit = ShiftState::Right; break;
    case BTN_MIDDLE: which = MouseButton::Middle, bit = ShiftState::Middle; break;
    default: return;  // extra buttons
    }
    if (button.pressed) buttons_ |= bit;
    else buttons_ &= static_cast<std::uint8_t>(~bit);
    const WindowHandle window = pointer_surface_ ? windows_.WindowOf(pointer_surface_) : 0;
    if (!window || !rules_.Live(window)) return;
    // A click on one of our windows that is not active makes it the active one.
    if (button.pressed) rules_.Clicked(window, out);
    const Point origin = windows_.Origin(window);
    NativeEvent event = MakeEvent(button.pressed ? EventKind::ButtonDown : EventKind::ButtonUp, window);
    event.button = which;
    event.position = {position_.x - origin.x, position_.y - origin.y};
    event.shift = Held();
    out.push_back(event);
}

void Input::KeyPressed(const Key& key, std::vector<NativeEvent>& out) {
    const WindowHandle window = rules_.Active();
    if (!window || !rules_.Live(window)) return;  // no window has the keyboard
    NativeEvent event = MakeEvent(EventKind::KeyDown, window);
    event.key = common::VirtualKeyFromKeysym(keymap_.UnshiftedKeysym(key.key));
    event.shift = Held();
    event.shift.bits |= common::ShiftOfModifierKey(event.key);
    out.push_back(event);
}

ShiftState Input::Held() const {
    ShiftState shift = keymap_.Modifiers();
    shift.bits |= buttons_;
    return shift;
}

}  // namespace ui::wayland
