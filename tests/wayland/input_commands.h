// The command reader of the tests' input clients (wl_virtual_pointer for
// wlroots, kwin_fake_input for KWin): one command a line on standard
// input, `ok` on standard output once the compositor has handled it.
//
//   abs X Y                  the pointer to X,Y, in logical pixels
//   rel DX DY                the pointer by DX,DY (logical pixels)
//   press left|right|middle  a button down
//   release left|right|middle
//   wheel STEPS              the vertical wheel, STEPS clicks (negative: up)
//   key KEY press|release    a key, by its evdev code (15 is Tab) or by one
//                            of the names of key_code (tab, esc, q, ...)
//   touch down ID X Y        a touch point ID put down at X,Y (logical)
//   touch motion ID X Y      moved to X,Y
//   touch up ID              lifted
//
// The reader checks the words of every command; a client sends those of
// its protocol and refuses the others. A refusal, a failed connection or a
// protocol error is one line on standard error, PROGRAM: WHAT, and exit
// status 1: the scripts take the client's end for the command's failure.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace input_commands {

enum class Verb { kAbs, kRel, kButton, kWheel, kKey, kTouchDown, kTouchMotion, kTouchUp };

struct Command {
    Verb verb = Verb::kAbs;
    std::string word;      // the verb as written: abs, press, touch, ...
    double x = 0, y = 0;   // abs, rel (DX, DY), touch down and motion
    uint32_t code = 0;     // the button's or key's evdev code
    bool pressed = false;  // press or release, for buttons and keys
    int steps = 0;         // wheel
    uint32_t id = 0;       // touch
};

// One line read into a command; nullopt, and the usage in error, for a
// line that is none.
std::optional<Command> parse(const std::string& line, std::string& error);

// A key by evdev code or by name.
std::optional<uint32_t> key_code(const std::string& name);

[[noreturn]] void die(const std::string& message);

// The program's name in its error lines; set once, first thing in main.
void set_program(const char* name);

// The compositor of WAYLAND_DISPLAY, or the end.
wl_display* connect();

// A round trip, or the end with the protocol error or the connection's.
void roundtrip(wl_display* display);

// Reads commands until the end of standard input: each one whose verb is
// one of verbs (say "abs, rel, press, release, wheel") parsed, given to
// send (which fills error and returns false to refuse it), a round trip
// made, then `ok` printed. Blank lines are passed over.
void serve(wl_display* display, const std::string& verbs,
           const std::function<bool(const Command&, std::string& error)>& send);

// Fills error with message; false, for `return refuse(...)`.
bool refuse(std::string& error, std::string message);

}  // namespace input_commands
