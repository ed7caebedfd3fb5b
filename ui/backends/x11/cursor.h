// A pointer shape with no visible pixel, for windows that hide the pointer.
#pragma once

#include "ui/backends/x11/xlib.h"

namespace ui::x11 {

class BlankCursor {
public:
    BlankCursor(Display* display, Window root);
    ~BlankCursor();
    BlankCursor(const BlankCursor&) = delete;
    BlankCursor& operator=(const BlankCursor&) = delete;

    Cursor get() const { return cursor_; }

private:
    Display* display_;
    Cursor cursor_;
};

}  // namespace ui::x11
