// Drives KWin's input for end-to-end tests through its fake-input protocol
// (org_kde_kwin_fake_input): a virtual KWin has no input device of its own.
// Commands come on standard input, one a line; the pointer's are those of
// wl_virtual_pointer (tests/wayland), so the sway scripts' pointer helpers
// drive this client as they drive that one:
//
//   abs X Y                  the pointer to X,Y of the screen, in logical
//                            pixels (fractions allowed)
//   rel DX DY                the pointer by DX,DY (logical pixels)
//   press left|right|middle  a button down
//   release left|right|middle
//   wheel STEPS              the vertical wheel, STEPS clicks (negative: up)
//   key KEY press|release    a key, by its evdev code (15 is Tab) or by one
//                            of the names below (tab, esc, q, shift, ...)
//   touch down ID X Y        a touch point ID put down at X,Y (logical)
//   touch motion ID X Y      moved to X,Y
//   touch up ID              lifted
//
// Each is followed by a round trip, so KWin has handled it when `ok` is
// printed; scripts wait for that line. A touch request goes with a touch
// frame. Any error is one line on standard error and exit status 1.
//
//   kwin_fake_input [--no-authenticate]
//
// KWin 5.27 drops every request of a client that has not authenticated
// (and grants whoever asks); --no-authenticate leaves that out, to see it.
// KWin lists the global only to clients it trusts: run KWin with
// KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 (kwin_session.sh does).
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "fake-input-client-protocol.h"

namespace {

[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "kwin_fake_input: %s\n", message.c_str());
    std::exit(1);
}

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

void roundtrip(wl_display* display) {
    if (wl_display_roundtrip(display) >= 0) return;
    const wl_interface* interface = nullptr;
    uint32_t id = 0;
    uint32_t code = wl_display_get_protocol_error(display, &interface, &id);
    if (interface) {
        die("protocol error " + std::to_string(code) + " on " + interface->name + "@" + std::to_string(id));
    }
    die(std::string("the connection failed: ") + std::strerror(wl_display_get_error(display)));
}

std::optional<uint32_t> button_code(const std::string& name) {
    if (name == "left") return BTN_LEFT;
    if (name == "right") return BTN_RIGHT;
    if (name == "middle") return BTN_MIDDLE;
    return std::nullopt;
}

// A key by evdev code or by name.
std::optional<uint32_t> key_code(const std::string& name) {
    static const std::pair<const char*, uint32_t> names[] = {
        {"esc", KEY_ESC},       {"tab", KEY_TAB},     {"enter", KEY_ENTER},     {"space", KEY_SPACE},
        {"q", KEY_Q},           {"a", KEY_A},         {"shift", KEY_LEFTSHIFT}, {"rightshift", KEY_RIGHTSHIFT},
        {"ctrl", KEY_LEFTCTRL}, {"alt", KEY_LEFTALT}, {"super", KEY_LEFTMETA},  {"f1", KEY_F1},
        {"left", KEY_LEFT},     {"right", KEY_RIGHT}, {"up", KEY_UP},           {"down", KEY_DOWN},
    };
    for (const auto& [known, code] : names) {
        if (name == known) return code;
    }
    char* end = nullptr;
    unsigned long code = std::strtoul(name.c_str(), &end, 10);
    if (!name.empty() && *end == '\0' && code > 0 && code <= KEY_MAX) return static_cast<uint32_t>(code);
    return std::nullopt;
}

bool refuse(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

bool needs(uint32_t version, uint32_t since, const std::string& verb, std::string& error) {
    if (version >= since) return true;
    return refuse(error, verb + ": KWin offers fake-input version " + std::to_string(version) + ", this needs " +
                             std::to_string(since));
}

// Sends one command line; false when the line is not a command (or KWin's
// version of the protocol lacks it).
bool send(org_kde_kwin_fake_input* input, uint32_t version, const std::string& line, std::string& error) {
    std::istringstream words(line);
    std::string verb, rest;
    words >> verb;
    auto end_of_line = [&] { return !(words >> rest); };
    auto finite = [](double a, double b) { return std::isfinite(a) && std::isfinite(b); };
    if (verb == "abs") {
        double x = 0, y = 0;
        if (!(words >> x >> y) || !end_of_line() || !finite(x, y) || x < 0 || y < 0) {
            return refuse(error, "usage: abs X Y (not negative)");
        }
        if (!needs(version, 3, verb, error)) return false;
        org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_double(x), wl_fixed_from_double(y));
    } else if (verb == "rel") {
        double dx = 0, dy = 0;
        if (!(words >> dx >> dy) || !end_of_line() || !finite(dx, dy)) return refuse(error, "usage: rel DX DY");
        org_kde_kwin_fake_input_pointer_motion(input, wl_fixed_from_double(dx), wl_fixed_from_double(dy));
    } else if (verb == "press" || verb == "release") {
        std::string name;
        words >> name;
        auto code = button_code(name);
        if (!code || !end_of_line()) return refuse(error, "usage: " + verb + " left|right|middle");
        org_kde_kwin_fake_input_button(
            input, *code, verb == "press" ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (verb == "wheel") {
        int steps = 0;
        if (!(words >> steps) || !end_of_line() || steps == 0 || std::abs(steps) > 100) {
            return refuse(error, "usage: wheel STEPS (a whole number, not 0)");
        }
        org_kde_kwin_fake_input_axis(input, WL_POINTER_AXIS_VERTICAL_SCROLL, wl_fixed_from_int(15 * steps));
    } else if (verb == "key") {
        std::string name, state;
        words >> name >> state;
        auto code = key_code(name);
        if (!code || (state != "press" && state != "release") || !end_of_line()) {
            return refuse(error, "usage: key CODE|NAME press|release");
        }
        if (!needs(version, 4, verb, error)) return false;
        org_kde_kwin_fake_input_keyboard_key(
            input, *code, state == "press" ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    } else if (verb == "touch") {
        std::string what;
        uint32_t id = 0;
        words >> what >> id;
        if (!words) return refuse(error, "usage: touch down|motion ID X Y, touch up ID");
        if (!needs(version, 2, verb, error)) return false;
        if (what == "up") {
            if (!end_of_line()) return refuse(error, "usage: touch up ID");
            org_kde_kwin_fake_input_touch_up(input, id);
        } else if (what == "down" || what == "motion") {
            double x = 0, y = 0;
            if (!(words >> x >> y) || !end_of_line() || !finite(x, y) || x < 0 || y < 0) {
                return refuse(error, "usage: touch " + what + " ID X Y (not negative)");
            }
            auto request = what == "down" ? org_kde_kwin_fake_input_touch_down : org_kde_kwin_fake_input_touch_motion;
            request(input, id, wl_fixed_from_double(x), wl_fixed_from_double(y));
        } else {
            return refuse(error, "usage: touch down|motion ID X Y, touch up ID");
        }
        org_kde_kwin_fake_input_touch_frame(input);
    } else {
        return refuse(error, "unknown command '" + verb + "' (abs, rel, press, release, wheel, key, touch)");
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool authenticate = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-authenticate") == 0) {
            authenticate = false;
        } else {
            die("usage: kwin_fake_input [--no-authenticate] < commands");
        }
    }

    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        die(std::string("cannot connect to the Wayland display '") + (name ? name : "wayland-0") + "'");
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &globals);
    roundtrip(display);
    if (!globals.input) {
        die("the compositor offers no org_kde_kwin_fake_input (KWin lists it only with "
            "KWIN_WAYLAND_NO_PERMISSION_CHECKS=1)");
    }
    if (authenticate) org_kde_kwin_fake_input_authenticate(globals.input, "kwin_fake_input", "end-to-end tests");
    roundtrip(display);

    std::string line, error;
    while (std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (!send(globals.input, globals.version, line, error)) die(error);
        roundtrip(display);
        std::fputs("ok\n", stdout);
        std::fflush(stdout);
    }

    org_kde_kwin_fake_input_destroy(globals.input);
    roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
