// Where the primary monitor is on the root window: the CRTC of RandR's
// primary output, or the whole screen where the server has no RandR, no
// primary output, or a primary output that shows nothing.
#pragma once

#include "ui/backends/x11/xlib.h"

#include "ui/geometry.h"

namespace ui::x11 {

Rect PrimaryMonitorBounds(Display* display, int screen);

}  // namespace ui::x11
