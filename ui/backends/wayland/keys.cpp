/*
 * Wraps an xkbcommon context, keymap and state so that key codes can be read as symbols and held
 * modifiers. Load compiles the compositor's text and builds a fresh state from it, UpdateModifiers
 * feeds that state, and the two queries read it. Until a Load has succeeded, updates are dropped
 * and the queries answer with no symbol and no modifiers.
 */
#include "ui/backends/wayland/keys.h"

#include <sys/mman.h>

namespace ui::wayland {
namespace {

// xkbcommon numbers keys as X does: the evdev code plus 8.
constexpr std::uint32_t kEvdevToXkb = 8;

}  // namespace

Keymap::Keymap() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

Keymap::~Keymap() {
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    if (context_) xkb_context_unref(context_);
}

bool Keymap::Load(int fd, std::uint32_t size) {
    if (!context_ || size == 0) return false;
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text == MAP_FAILED) return false;
    // The parser gets the text without its final zero; the size check above keeps size - 1 from
    // wrapping round.
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(context_, static_cast<const char*>(text), size - 1,
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (!keymap) return false;
    xkb_state* state = xkb_state_new(keymap);
    if (!state) {
        xkb_keymap_unref(keymap);
        return false;
    }
    // The old pair goes only once both new objects exist, so a keymap that fails to load leaves
    // the earlier one in use.
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = state;
    return true;
}

void Keymap::UpdateModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                             std::uint32_t group) {
    if (state_) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

std::uint32_t Keymap::UnshiftedKeysym(std::uint32_t key) const {
    if (!state_) return XKB_KEY_NoSymbol;
    const xkb_keycode_t code = key + kEvdevToXkb;
    const xkb_layout_index_t layout = xkb_state_key_get_layout(state_, code);
    const xkb_keysym_t* symbols = nullptr;
    // Level 0 is the unshifted one, whatever modifiers are held. An evdev code of 30 is looked up
    // here as 38.
    const int count =
        xkb_keymap_key_get_syms_by_level(keymap_, code, layout == XKB_LAYOUT_INVALID ? 0 : layout, 0, &symbols);
    return count > 0 ? symbols[0] : XKB_KEY_NoSymbol;
}

ShiftState Keymap::Modifiers() const {
    ShiftState shift;
    if (!state_) return shift;
    auto held = [&](const char* name) {
        return xkb_state_mod_name_is_active(state_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    if (held(XKB_MOD_NAME_SHIFT)) shift.bits |= ShiftState::Shift;
    if (held(XKB_MOD_NAME_CTRL)) shift.bits |= ShiftState::Ctrl;
    if (held(XKB_MOD_NAME_ALT)) shift.bits |= ShiftState::Alt;
    return shift;
}

}  // namespace ui::wayland
