// The neutral half of a backend's stage: the part of the display that the
// core takes for its screen. Its area is given in the coordinates of the
// native window or surface that the program's top-level windows go into;
// screen coordinates of the core start at its top-left corner.
//
// A stage either keeps the area it was made with (a monitor) or follows
// the size of what it stands for (a window a daemon hands over, an output
// whose mode changes). Each backend's stage.h says what it stands for and
// turns the window system's news into the Changes below.
#pragma once

#include "ui/geometry.h"

namespace ui::common {

class StageArea {
public:
    enum class Change {
        Unchanged,
        Resized,  // the area took another size; maximized windows follow it
        Gone,     // what the stage stands for went away: the program ends
    };

    StageArea(Rect area, bool follows_size) : area_(area), follows_size_(follows_size) {}

    const Rect& area() const { return area_; }
    Size size() const { return {area_.Width(), area_.Height()}; }
    bool FollowsSize() const { return follows_size_; }

    // What the stage's window or output measures now. Resized when the area
    // follows sizes and this one is new; the area then starts at 0, 0.
    Change Measured(Size size) {
        if (!follows_size_ || (size.width == area_.Width() && size.height == area_.Height())) return Change::Unchanged;
        area_ = Rect::XYWH(0, 0, size.width, size.height);
        return Change::Resized;
    }

private:
    Rect area_;
    bool follows_size_;
};

}  // namespace ui::common
