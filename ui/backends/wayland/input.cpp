#include "ui/backends/wayland/input.h"

#include <linux/input-event-codes.h>
#include <unistd.h>

#include "ui/backends/common/input_events.h"
#include "ui/backends/posix/clock.h"

namespace ui::wayland {
namespace {

constexpr common::ButtonNumbers kButtons = {BTN_LEFT, BTN_MIDDLE, BTN_RIGHT};

// Lets a device of the seat go, as its version allows.
template <class Device>
void Let(Device* device, void (*release)(Device*), void (*destroy)(Device*), std::uint32_t seat_version) {
    if (seat_version >= WL_POINTER_RELEASE_SINCE_VERSION) release(device);
    else destroy(device);
}

}  // namespace

const wl_pointer_listener Input::kPointerListener = {
    // enter
    [](void* self, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
        auto* input = static_cast<Input*>(self);
        input->entered_surface_ = surface;
        input->enter_serial_ = serial;
        input->told_ = Told{surface, wl_fixed_to_double(x), wl_fixed_to_double(y)};
        input->ApplyPointerShape(surface);
        input->queue_.emplace_back(Enter{surface, wl_fixed_to_double(x), wl_fixed_to_double(y)});
    },
    // leave
    [](void* self, wl_pointer* pointer, std::uint32_t, wl_surface* surface) {
        auto* input = static_cast<Input*>(self);
        if (input->entered_surface_ == surface) input->entered_surface_ = nullptr;
        input->queue_.emplace_back(Leave{surface, pointer});
    },
    // motion
    [](void* self, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        auto* input = static_cast<Input*>(self);
        if (input->told_) input->told_ = Told{input->told_->surface, wl_fixed_to_double(x), wl_fixed_to_double(y)};
        input->queue_.emplace_back(Motion{wl_fixed_to_double(x), wl_fixed_to_double(y)});
    },
    // button
    [](void* self, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button, std::uint32_t state) {
        static_cast<Input*>(self)->queue_.emplace_back(Button{button, state == WL_POINTER_BUTTON_STATE_PRESSED});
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
    // enter: the keys go to the active window whichever of our surfaces
    // has the focus; the keys already down are kept
    [](void* self, wl_keyboard*, std::uint32_t, wl_surface*, wl_array* keys) {
        KeyboardEnter enter;
        const auto* key = static_cast<const std::uint32_t*>(keys->data);
        for (std::size_t i = 0; i < keys->size / sizeof(std::uint32_t); ++i) enter.held.push_back(key[i]);
        static_cast<Input*>(self)->queue_.emplace_back(std::move(enter));
    },
    // leave
    [](void* self, wl_keyboard*, std::uint32_t, wl_surface*) {
        static_cast<Input*>(self)->queue_.emplace_back(KeyboardLeave{});
    },
    // key
    [](void* self, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
        static_cast<Input*>(self)->queue_.emplace_back(Key{key, state == WL_KEYBOARD_KEY_STATE_PRESSED});
    },
    // modifiers
    [](void* self, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
       std::uint32_t group) {
        static_cast<Input*>(self)->queue_.emplace_back(Modifiers{depressed, latched, locked, group});
    },
    // repeat info
    [](void* self, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
        static_cast<Input*>(self)->queue_.emplace_back(RepeatInfo{rate, delay});
    },
};

const wl_touch_listener Input::kTouchListener = {
    // down
    [](void* self, wl_touch*, std::uint32_t, std::uint32_t, wl_surface* surface, std::int32_t id, wl_fixed_t x,
       wl_fixed_t y) {
        if (!surface) return;
        static_cast<Input*>(self)->queue_.emplace_back(
            Touch{surface, id, wl_fixed_to_double(x), wl_fixed_to_double(y)});
    },
    // up
    [](void* self, wl_touch*, std::uint32_t, std::uint32_t, std::int32_t id) {
        static_cast<Input*>(self)->queue_.emplace_back(TouchUp{id});
    },
    // motion
    [](void* self, wl_touch*, std::uint32_t, std::int32_t id, wl_fixed_t x, wl_fixed_t y) {
        static_cast<Input*>(self)->queue_.emplace_back(
            Touch{nullptr, id, wl_fixed_to_double(x), wl_fixed_to_double(y)});
    },
    // frame
    [](void*, wl_touch*) {},
    // cancel: the compositor took the touches for itself; none moves the pointer any more
    [](void* self, wl_touch*) { static_cast<Input*>(self)->queue_.emplace_back(TouchUp{-1}); },
    nullptr,  // shape and orientation: from version 6 on, not bound here
    nullptr,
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
    Capabilities(0);
}

void Input::Capabilities(std::uint32_t capabilities) {
    const std::uint32_t version = connection_.seat_version();
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !pointer_) {
        pointer_ = wl_seat_get_pointer(connection_.seat());
        wl_pointer_add_listener(pointer_, &kPointerListener, this);
    } else if (!(capabilities & WL_SEAT_CAPABILITY_POINTER) && pointer_) {
        // Unplugging a mouse is no movement: the core hears nothing, and
        // the next pointer continues from where this one was.
        Let(pointer_, &wl_pointer_release, &wl_pointer_destroy, version);
        pointer_ = nullptr;
        entered_surface_ = nullptr;
        told_.reset();
        pointer_surface_ = nullptr;
        buttons_ = 0;
        place_.DeviceGone();
    }
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(connection_.seat());
        wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
    } else if (!(capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && keyboard_) {
        Let(keyboard_, &wl_keyboard_release, &wl_keyboard_destroy, version);
        keyboard_ = nullptr;
        repeat_.Stop();
    }
    if ((capabilities & WL_SEAT_CAPABILITY_TOUCH) && !touch_) {
        touch_ = wl_seat_get_touch(connection_.seat());
        wl_touch_add_listener(touch_, &kTouchListener, this);
    } else if (!(capabilities & WL_SEAT_CAPABILITY_TOUCH) && touch_) {
        Let(touch_, &wl_touch_release, &wl_touch_destroy, version);
        touch_ = nullptr;
        touch_id_.reset();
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

Point Input::CursorPos() {
    // Over our surfaces the compositor has said where it is (perhaps in
    // events not yet handed out); elsewhere the place last known stands.
    if (told_ && (windows_.WindowOf(told_->surface) || told_->surface == stage_.surface()))
        return place_.Peek(windows_.ToScreen(windows_.WindowOf(told_->surface), told_->x, told_->y));
    const Size size = stage_.area().size();
    return place_.Current({size.width / 2, size.height / 2});
}

void Input::Translate(std::vector<NativeEvent>& out) {
    while (!queue_.empty() && out.empty()) {
        const Raw raw = std::move(queue_.front());
        queue_.pop_front();
        TranslateOne(raw, out);
    }
    if (!out.empty()) return;
    if (const auto key = repeat_.TakeDue(posix::MonotonicNow())) KeyDown(*key, out);
}

void Input::TranslateOne(const Raw& raw, std::vector<NativeEvent>& out) {
    if (const auto* enter = std::get_if<Enter>(&raw)) {
        Seen(*enter, out);
    } else if (const auto* leave = std::get_if<Leave>(&raw)) {
        Left(*leave, out);
    } else if (const auto* motion = std::get_if<Motion>(&raw)) {
        Moved(motion->x, motion->y, out);
    } else if (const auto* button = std::get_if<Button>(&raw)) {
        Pressed(*button, out);
    } else if (const auto* touch = std::get_if<Touch>(&raw)) {
        Touched(*touch, out);
    } else if (const auto* up = std::get_if<TouchUp>(&raw)) {
        if (up->id == -1 || touch_id_ == up->id) touch_id_.reset();
    } else if (const auto* key = std::get_if<Key>(&raw)) {
        KeyChanged(*key, out);
    } else if (const auto* enter_keys = std::get_if<KeyboardEnter>(&raw)) {
        // The key pressed last before the keyboard came repeats, and so
        // counts as pressed once held past the repeat delay.
        if (!enter_keys->held.empty()) repeat_.Pressed(enter_keys->held.back(), posix::MonotonicNow(), true);
    } else if (std::holds_alternative<KeyboardLeave>(raw)) {
        repeat_.Stop();
    } else if (const auto* modifiers = std::get_if<Modifiers>(&raw)) {
        keymap_.UpdateModifiers(modifiers->depressed, modifiers->latched, modifiers->locked, modifiers->group);
    } else if (const auto* info = std::get_if<RepeatInfo>(&raw)) {
        repeat_.SetInfo(info->rate, info->delay);
    }
}

void Input::Seen(const Enter& enter, std::vector<NativeEvent>& out) {
    const WindowHandle window = windows_.WindowOf(enter.surface);
    if (!window && enter.surface != stage_.surface()) return;  // not ours
    pointer_surface_ = enter.surface;
    if (window) rules_.PointerEntered(window);
    Moved(enter.x, enter.y, out);
}

void Input::Left(const Leave& leave, std::vector<NativeEvent>& out) {
    // A leave from a device that has gone since is its going, not a move.
    if (leave.pointer != pointer_ || leave.surface != pointer_surface_) return;
    pointer_surface_ = nullptr;
    const WindowHandle window = windows_.WindowOf(leave.surface);
    if (window && rules_.PointerLeft(window)) out.push_back(MakeEvent(EventKind::PointerLeave, window));
}

void Input::Moved(double x, double y, std::vector<NativeEvent>& out) {
    if (!pointer_surface_) return;
    const WindowHandle window = windows_.WindowOf(pointer_surface_);
    ReportMove(window, place_.FromPointer(windows_.ToScreen(window, x, y)), out);
}

void Input::Touched(const Touch& touch, std::vector<NativeEvent>& out) {
    if (touch.surface) {  // a point going down: the first one alone moves the pointer
        if (touch_id_) return;
        touch_id_ = touch.id;
        touch_surface_ = touch.surface;
    } else if (touch_id_ != touch.id) {
        return;
    }
    const WindowHandle window = windows_.WindowOf(touch_surface_);
    if (!window && touch_surface_ != stage_.surface()) return;  // not ours
    if (window) rules_.PointerEntered(window);
    // The pointer rested where the core was told it was until the touch
    // moved it (as a window comes up under Windows' cursor).
    if (!place_.Known() && place_.Guessed()) ReportMove(window, CursorPos(), out);
    ReportMove(window, place_.FromTouch(windows_.ToScreen(window, touch.x, touch.y)), out);
}

void Input::ReportMove(WindowHandle window, Point position, std::vector<NativeEvent>& out) const {
    if (!window || !rules_.Live(window)) return;
    const Rect bounds = windows_.Bounds(window);
    out.push_back(common::PointerMoveEvent(window, {position.x - bounds.left, position.y - bounds.top}, Held()));
}

void Input::Pressed(const Button& button, std::vector<NativeEvent>& out) {
    const auto which = common::MouseButtonOf(button.button, kButtons);
    if (!which) return;  // extra buttons
    if (button.pressed) buttons_ |= common::HeldBit(*which);
    else buttons_ &= static_cast<std::uint8_t>(~common::HeldBit(*which));
    const WindowHandle window = pointer_surface_ ? windows_.WindowOf(pointer_surface_) : 0;
    if (!window || !rules_.Live(window)) return;
    // A click on one of our windows that is not active makes it the active one.
    if (button.pressed) rules_.Clicked(window, out);
    const Rect bounds = windows_.Bounds(window);
    const Point at = place_.Last();
    out.push_back(common::ButtonEvent(window, button.pressed, *which, {at.x - bounds.left, at.y - bounds.top}, Held()));
}

void Input::KeyChanged(const Key& key, std::vector<NativeEvent>& out) {
    if (!key.pressed) {
        repeat_.Released(key.key);
        return;
    }
    repeat_.Pressed(key.key, posix::MonotonicNow());
    KeyDown(key.key, out);
}

void Input::KeyDown(std::uint32_t key, std::vector<NativeEvent>& out) {
    const WindowHandle window = rules_.Active();
    if (!window || !rules_.Live(window)) return;  // no window has the keyboard
    out.push_back(common::KeyDownEvent(window, keymap_.UnshiftedKeysym(key), Held()));
}

ShiftState Input::Held() const {
    ShiftState shift = keymap_.Modifiers();
    shift.bits |= buttons_;
    return shift;
}

}  // namespace ui::wayland
