// Keys through the compositor's keymap: the key symbol a key reads as
// without modifiers (its first level in the current layout), and the
// modifiers now held, as xkbcommon keeps them from the compositor's
// modifier events. Symbols become virtual keys in common/keysyms.h, as on
// X11.
#pragma once

#include <cstdint>

#include "ui/backends/wayland/protocols.h"
#include "ui/types.h"

namespace ui::wayland {

class Keymap {
public:
    Keymap();
    ~Keymap();
    Keymap(const Keymap&) = delete;
    Keymap& operator=(const Keymap&) = delete;

    // The compositor's keymap, as text of `size` bytes (with its final
    // zero) in `fd`; false when it cannot be read (keys then read as
    // unknown ones, still keys).
    bool Load(int fd, std::uint32_t size);
    void UpdateModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked, std::uint32_t group);

    // `key` is the evdev code a key event carries.
    std::uint32_t UnshiftedKeysym(std::uint32_t key) const;
    // Shift, Ctrl and Alt as held now.
    ShiftState Modifiers() const;

private:
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
};

}  // namespace ui::wayland
