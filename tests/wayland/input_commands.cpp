/*
 * Turns text lines from standard input into input commands for a Wayland client, one at a time.
 * serve() checks a line's first word against the caller's verb list, has parse() build a Command
 * and hands that to the caller's send callback. A roundtrip follows before "ok" is printed, so a
 * driving process can wait for that reply before it writes the next line. Bad lines and failed
 * sends come back as text in an error string, and serve() ends the process with it through die().
 */
#include "input_commands.h"

#include <linux/input-event-codes.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <utility>

namespace input_commands {

namespace {

// Only the pointer is kept, so a string passed to set_program() must live as long as die() may be
// called.
const char* program = "input client";

std::optional<uint32_t> button_code(const std::string& name) {
    if (name == "left") return BTN_LEFT;
    if (name == "right") return BTN_RIGHT;
    if (name == "middle") return BTN_MIDDLE;
    return std::nullopt;
}

// NaN has to be caught here, because a test such as x < 0 is false for it.
bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// Whether verb is one of the list "abs, rel, ...".
bool known(const std::string& verbs, const std::string& verb) {
    std::istringstream words(verbs);
    std::string word;
    // std::ws drops the blank after each comma, so "abs, rel" yields "abs" and "rel". A blank
    // before a comma would stay in the word and spoil the match.
    while (std::getline(words >> std::ws, word, ',')) {
        if (word == verb) return true;
    }
    return false;
}

}  // namespace

void set_program(const char* name) { program = name; }

[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", program, message.c_str());
    std::exit(1);
}

// The constant false lets a function that returns bool set the error and fail in one return
// statement.
bool refuse(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

std::optional<uint32_t> key_code(const std::string& name) {
    static const std::pair<const char*, uint32_t> names[] = {
        {"esc", KEY_ESC},       {"tab", KEY_TAB},     {"enter", KEY_ENTER},     {"space", KEY_SPACE},
        {"q", KEY_Q},           {"a", KEY_A},         {"shift", KEY_LEFTSHIFT}, {"rightshift", KEY_RIGHTSHIFT},
        {"ctrl", KEY_LEFTCTRL}, {"alt", KEY_LEFTALT}, {"super", KEY_LEFTMETA},  {"f1", KEY_F1},
        {"left", KEY_LEFT},     {"right", KEY_RIGHT}, {"up", KEY_UP},           {"down", KEY_DOWN},
    };
    for (const auto& [spelled, code] : names) {
        if (name == spelled) return code;
    }
    char* end = nullptr;
    unsigned long code = std::strtoul(name.c_str(), &end, 10);
    // The whole text must be a number: "30" passes, "30x" stops at the x and is refused. Text too
    // large for strtoul becomes ULONG_MAX, which the KEY_MAX bound rejects.
    if (!name.empty() && *end == '\0' && code > 0 && code <= KEY_MAX) return static_cast<uint32_t>(code);
    return std::nullopt;
}

std::optional<Command> parse(const std::string& line, std::string& error) {
    std::istringstream words(line);
    std::string rest;
    Command command;
    words >> command.word;
    const std::string& verb = command.word;
    // Consumes a word, so call it only after the arguments are read. It is also true once an
    // earlier read has failed, so the arguments need their own check.
    auto end_of_line = [&] { return !(words >> rest); };
    if (verb == "abs") {
        command.verb = Verb::kAbs;
        // "abs 10 20" passes, while "abs 10 20 30" is refused because a word is left over.
        if (!(words >> command.x >> command.y) || !end_of_line() || !finite(command.x, command.y) || command.x < 0 ||
            command.y < 0) {
            refuse(error, "usage: abs X Y (not negative)");
            return std::nullopt;
        }
    } else if (verb == "rel") {
        command.verb = Verb::kRel;
        if (!(words >> command.x >> command.y) || !end_of_line() || !finite(command.x, command.y)) {
            refuse(error, "usage: rel DX DY");
            return std::nullopt;
        }
    } else if (verb == "press" || verb == "release") {
        command.verb = Verb::kButton;
        command.pressed = verb == "press";
        std::string name;
        words >> name;
        auto code = button_code(name);
        if (!code || !end_of_line()) {
            refuse(error, "usage: " + verb + " left|right|middle");
            return std::nullopt;
        }
        command.code = *code;
    } else if (verb == "wheel") {
        command.verb = Verb::kWheel;
        if (!(words >> command.steps) || !end_of_line() || command.steps == 0 || std::abs(command.steps) > 100) {
            refuse(error, "usage: wheel STEPS (a whole number, not 0)");
            return std::nullopt;
        }
    } else if (verb == "key") {
        command.verb = Verb::kKey;
        std::string name, state;
        words >> name >> state;
        auto code = key_code(name);
        if (!code || (state != "press" && state != "release") || !end_of_line()) {
            refuse(error, "usage: key CODE|NAME press|release");
            return std::nullopt;
        }
        command.code = *code;
        command.pressed = state == "press";
    } else if (verb == "touch") {
        std::string what;
        words >> what >> command.id;
        // A missing or non-numeric ID leaves the stream failed, so even "touch up" alone falls
        // through to the general usage text.
        if (words && what == "up") {
            command.verb = Verb::kTouchUp;
            if (!end_of_line()) {
                refuse(error, "usage: touch up ID");
                return std::nullopt;
            }
        } else if (words && (what == "down" || what == "motion")) {
            command.verb = what == "down" ? Verb::kTouchDown : Verb::kTouchMotion;
            if (!(words >> command.x >> command.y) || !end_of_line() || !finite(command.x, command.y) ||
                command.x < 0 || command.y < 0) {
                refuse(error, "usage: touch " + what + " ID X Y (not negative)");
                return std::nullopt;
            }
        } else {
            refuse(error, "usage: touch down|motion ID X Y, touch up ID");
            return std::nullopt;
        }
    } else {
        refuse(error, "unknown command '" + verb + "'");
        return std::nullopt;
    }
    return command;
}

wl_display* connect() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        // Repeats libwayland's own fallback to wayland-0, so the message names the display that
        // was tried.
        const char* name = std::getenv("WAYLAND_DISPLAY");
        die(std::string("cannot connect to the Wayland display '") + (name ? name : "wayland-0") + "'");
    }
    return display;
}

void roundtrip(wl_display* display) {
    if (wl_display_roundtrip(display) >= 0) return;
    const wl_interface* interface = nullptr;
    uint32_t id = 0;
    uint32_t code = wl_display_get_protocol_error(display, &interface, &id);
    // The interface stays null when the failure was no protocol error, such as a lost connection;
    // the errno value then explains it.
    if (interface) {
        die("protocol error " + std::to_string(code) + " on " + interface->name + "@" + std::to_string(id));
    }
    die(std::string("the connection failed: ") + std::strerror(wl_display_get_error(display)));
}

void serve(wl_display* display, const std::string& verbs,
           const std::function<bool(const Command&, std::string& error)>& send) {
    std::string line, error;
    while (std::getline(std::cin, line)) {
        // Blank lines get no "ok", so a driver must not wait for one after them. The \r covers
        // lines with CRLF endings.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string verb;
        std::istringstream(line) >> verb;
        // Comes before parse(), which knows verbs that this caller may not support.
        if (!known(verbs, verb)) {
            std::string message = "unknown command '";
            message += verb;
            message += "' (";
            message += verbs;
            message += ")";
            die(message);
        }
        auto command = parse(line, error);
        if (!command || !send(*command, error)) die(error);
        roundtrip(display);
        std::fputs("ok\n", stdout);
        // Output to a pipe is buffered in full, so without the flush a waiting driver would not
        // see the reply.
        std::fflush(stdout);
    }
}

}  // namespace input_commands
