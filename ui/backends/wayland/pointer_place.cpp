/*
 * Keeps an offset from what the pointer device reports to where the core hears it is, set anew
 * when a report has to continue from the last place.
 */
#include "ui/backends/wayland/pointer_place.h"

namespace ui::wayland {

Point PointerPlace::Current(Point guess) {
    if (!known_ && !guessed_) {
        position_ = guess;
        guessed_ = true;
    }
    return position_;
}

Point PointerPlace::Peek(Point reported) const {
    if (continue_ || (!known_ && guessed_)) return position_;
    return {reported.x + offset_.x, reported.y + offset_.y};
}

Point PointerPlace::FromPointer(Point reported) {
    if (continue_ || (!known_ && guessed_)) {
        // From (960, 540), a report of (100, 100) sets (860, 440); a report of (110, 100) then
        // gives (970, 540).
        offset_ = {position_.x - reported.x, position_.y - reported.y};
        continue_ = false;
    }
    position_ = {reported.x + offset_.x, reported.y + offset_.y};
    known_ = true;
    return position_;
}

Point PointerPlace::FromTouch(Point touched) {
    position_ = touched;
    known_ = true;
    continue_ = true;
    return position_;
}

}  // namespace ui::wayland
