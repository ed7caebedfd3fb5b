#include "ui/backends/x11/cursor.h"

namespace ui::x11 {

BlankCursor::BlankCursor(Display* display, Window root) : display_(display), cursor_(None) {
    // A 1x1 shape whose mask lets nothing through.
    const char zero = 0;
    const Pixmap empty = XCreateBitmapFromData(display, root, &zero, 1, 1);
    XColor black{};
    cursor_ = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
    XFreePixmap(display, empty);
}

BlankCursor::~BlankCursor() {
    if (cursor_ != None) XFreeCursor(display_, cursor_);
}

}  // namespace ui::x11
