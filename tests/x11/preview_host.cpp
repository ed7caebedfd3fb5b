// A window of another program: the screensaver settings dialog's 152 x 112
// preview box, or (given a size) a screensaver daemon's window. It prints
// its window id (decimal) on a line of its own, then reads standard input:
// "resize W H" gives the window that size; any other line, or the end,
// destroys it and ends the program. Killed, it takes the window with it
// (the server destroys a client's windows when it goes).
//
//   preview_host [X Y [W H]]
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "preview_host: cannot open display '%s'\n", XDisplayName(nullptr));
        return 1;
    }
    const int x = argc > 2 ? std::atoi(argv[1]) : 200;
    const int y = argc > 2 ? std::atoi(argv[2]) : 150;
    const int width = argc > 4 ? std::atoi(argv[3]) : 152;
    const int height = argc > 4 ? std::atoi(argv[4]) : 112;
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: preview_host [X Y [W H]]\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;  // placed where asked, window manager or not
    attributes.background_pixel = 0x404040;
    const Window host =
        XCreateWindow(display, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XStoreName(display, host, "preview host");
    XMapWindow(display, host);
    XSync(display, False);
    std::cout << host << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        int w = 0, h = 0;
        if (std::sscanf(line.c_str(), "resize %d %d", &w, &h) != 2 || w <= 0 || h <= 0) break;
        XResizeWindow(display, host, static_cast<unsigned>(w), static_cast<unsigned>(h));
        XSync(display, False);
    }
    XDestroyWindow(display, host);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
