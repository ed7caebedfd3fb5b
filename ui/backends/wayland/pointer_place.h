// Where the core takes the pointer to be. The compositor tells a client
// where the pointer is only while it is over one of the client's surfaces,
// and a seat may have no pointer at all at first; Windows, where the
// program comes from, always has one cursor, which a mouse moves from
// wherever it is and a touch puts where it touches. So:
//
//   * before the compositor has told anything, the place asked for is a
//     guess (the screen's centre), and the guess is kept: the first place
//     a pointer then reports is taken to be where the guess was, and its
//     later moves count from there (a mouse plugged in during the show
//     moves the cursor from where it was, and a zone placed round the
//     guess is round it);
//   * a pointer device that goes and another that comes likewise continue
//     from the last place: unplugging a mouse is no movement;
//   * a touch puts the pointer where it touches, and a mouse's next move
//     continues from there.
//
// Positions are screen coordinates (device pixels).
#pragma once

#include "ui/geometry.h"

namespace ui::wayland {

class PointerPlace {
public:
    // Where the pointer is now; before anything was told, `guess`, kept.
    Point Current(Point guess);
    // Where a pointer device's report of `reported`, not yet taken, puts
    // the pointer: what FromPointer would answer, changing nothing (the
    // core asks where the pointer is before it has handled every move, as
    // Windows answers with the cursor's place, not the last message's).
    Point Peek(Point reported) const;
    // A pointer device reports the pointer at `reported`: where the core hears it is.
    Point FromPointer(Point reported);
    // A touch at `touched`: the pointer is there.
    Point FromTouch(Point touched);
    // The pointer device went: the next one continues from the last place.
    void DeviceGone() { continue_ = known_ || guessed_; }

    // The place last told or guessed.
    Point Last() const { return position_; }
    // Whether a device has told where the pointer is.
    bool Known() const { return known_; }
    // Whether the place was given as a guess before anything was told.
    bool Guessed() const { return guessed_; }

private:
    Point position_;
    Point offset_;  // from what the pointer device reports to where the core hears it
    bool known_ = false;
    bool guessed_ = false;
    bool continue_ = false;  // the next pointer report continues from position_
};

}  // namespace ui::wayland
