// Says whether the pointer shape the X server shows right now has a visible
// pixel: prints "visible" or "hidden". Exit status 1 without a display or
// without the XFIXES extension.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "pointer_shape: cannot open display '%s'\n", XDisplayName(nullptr));
        return 1;
    }
    int event_base = 0, error_base = 0;
    XFixesCursorImage* image =
        XFixesQueryExtension(display, &event_base, &error_base) ? XFixesGetCursorImage(display) : nullptr;
    if (!image) {
        std::fprintf(stderr, "pointer_shape: the server does not tell its pointer shape\n");
        XCloseDisplay(display);
        return 1;
    }
    bool visible = false;
    for (int i = 0; i < image->width * image->height; ++i) visible |= (image->pixels[i] >> 24) != 0;
    XFree(image);
    XCloseDisplay(display);
    std::puts(visible ? "visible" : "hidden");
    return 0;
}
