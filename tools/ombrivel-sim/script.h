// Scenario scripts: one command a line, '#' starts a comment.
//
//   wait MS             let virtual time pass
//   move X Y            the pointer moves there (one pointer-move message)
//   glide X Y STEPS     that many evenly spaced moves, ending there
//   key NAME            a key press: a, Tab, Shift, Ctrl, Alt, Esc, Enter,
//                       Left, F10 ...; Shift+Tab presses Shift, then Tab
//   down, up, click     the left button (click: down and up, no movement)
//   busy MS             the event loop is blocked that long
//   snapshot FILE.png   the whole screen (and FILE-host.png with a host)
//   destroy-host        the preview host window goes away
//   restore             the user restores the minimized program (its taskbar button)
//   memory              a trace line "MS memory BYTES": what the program holds then
//
// The waits and busy times add up to at most kLongestRun, a week.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "ui/geometry.h"
#include "ui/types.h"

namespace sim {

struct Command {
    enum class Kind { Wait, Move, Key, Down, Up, Busy, Snapshot, DestroyHost, Restore, Memory } kind = Kind::Wait;
    ui::TimeMs at = 0;     // virtual time at which it happens
    ui::Point point;       // Move
    int key = 0;           // Key
    ui::ShiftState shift;  // Key: modifiers held
    ui::TimeMs duration = 0;
    std::string file;  // Snapshot
};

// The longest run, in virtual milliseconds: a week. --until and the times a
// script adds up reach at most this far, so every run ends and no sum of
// them overflows.
constexpr ui::TimeMs kLongestRun = 7LL * 24 * 60 * 60 * 1000;

// "604800000 ms (7 days)", as the usage and the errors say it.
std::string LongestRunText();

struct Script {
    std::vector<Command> commands;  // in time order
    ui::TimeMs end = 0;             // time after the last command
};

// `start_pointer` is where glides start before any move.
base::Result<Script> ParseScript(std::string_view text, ui::Point start_pointer);

// A key name (a, Tab, F10 ...) as a virtual key number; 0 if unknown.
int KeyByName(const std::string& name);

}  // namespace sim
