// Drives KWin's input for end-to-end tests through its fake-input protocol
// (org_kde_kwin_fake_input): a virtual KWin has no input device of its own.
// Commands come on standard input, one a line, read by the reader that
// wl_virtual_pointer (tests/wayland) reads its own with
// (../wayland/input_commands.h): the sway scripts' pointer helpers drive
// this client as they drive that one. It takes all of them: abs X Y (of
// the screen, fractions allowed), rel, press, release, wheel, key and
// touch. Each is followed by a round trip, so KWin has handled it when
// `ok` is printed. A touch request goes with a touch frame.
//
//   kwin_fake_input [--no-authenticate]
//
// KWin 5.27 drops every request of a client that has not authenticated
// (and grants whoever asks); --no-authenticate leaves that out, to see it.
// KWin lists the global only to clients it trusts: run KWin with
// KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 (kwin_session.sh does).
#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "fake-input-client-protocol.h"
#include "input_commands.h"

namespace {

using input_commands::Command;
using input_commands::refuse;
using input_commands::Verb;

struct Globals {
    org_kde_kwin_fake_input* input = nullptr;
    uint32_t version = 0;
};

void global_added(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && !globals->input) {
        globals->version = version < 4 ? version : 4;
        globals->input = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, globals->version));
    }
}
void global_removed(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registry_listener = {global_added, global_removed};

bool needs(uint32_t version, uint32_t since, const std::string& verb, std::string& error) {
    if (version >= since) return true;
    return refuse(error, verb + ": KWin offers fake-input version " + std::to_string(version) + ", this needs " +
                             std::to_string(since));
}

// Sends one command; false when KWin's version of the protocol lacks it.
bool send(org_kde_kwin_fake_input* input, uint32_t version, const Command& command, std::string& error) {
    switch (command.verb) {
    case Verb::kAbs:
        if (!needs(version, 3, command.word, error)) return false;
        org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_double(command.x),
                                                        wl_fixed_from_double(command.y));
        break;
    case Verb::kRel:
        org_kde_kwin_fake_input_pointer_motion(input, wl_fixed_from_double(command.x), wl_fixed_from_double(command.y));
        break;
    case Verb::kButton:
        org_kde_kwin_fake_input_button(
            input, command.code, command.pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        break;
    case Verb::kWheel:
        org_kde_kwin_fake_input_axis(input, WL_POINTER_AXIS_VERTICAL_SCROLL, wl_fixed_from_int(15 * command.steps));
        break;
    case Verb::kKey:
        if (!needs(version, 4, command.word, error)) return false;
        org_kde_kwin_fake_input_keyboard_key(
            input, command.code, command.pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        break;
    case Verb::kTouchDown:
    case Verb::kTouchMotion:
    case Verb::kTouchUp:
        if (!needs(version, 2, command.word, error)) return false;
        if (command.verb == Verb::kTouchUp) {
            org_kde_kwin_fake_input_touch_up(input, command.id);
        } else {
            auto request = command.verb == Verb::kTouchDown ? org_kde_kwin_fake_input_touch_down
                                                            : org_kde_kwin_fake_input_touch_motion;
            request(input, command.id, wl_fixed_from_double(command.x), wl_fixed_from_double(command.y));
        }
        org_kde_kwin_fake_input_touch_frame(input);
        break;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    input_commands::set_program("kwin_fake_input");
    bool authenticate = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-authenticate") == 0) {
            authenticate = false;
        } else {
            input_commands::die("usage: kwin_fake_input [--no-authenticate] < commands");
        }
    }

    wl_display* display = input_commands::connect();
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &globals);
    input_commands::roundtrip(display);
    if (!globals.input) {
        input_commands::die(
            "the compositor offers no org_kde_kwin_fake_input (KWin lists it only with "
            "KWIN_WAYLAND_NO_PERMISSION_CHECKS=1)");
    }
    if (authenticate) org_kde_kwin_fake_input_authenticate(globals.input, "kwin_fake_input", "end-to-end tests");
    input_commands::roundtrip(display);

    input_commands::serve(display, "abs, rel, press, release, wheel, key, touch",
                          [&](const Command& command, std::string& error) {
                              return send(globals.input, globals.version, command, error);
                          });

    org_kde_kwin_fake_input_destroy(globals.input);
    input_commands::roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
