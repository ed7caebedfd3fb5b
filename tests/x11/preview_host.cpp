// A stand-in for the screensaver settings dialog's preview box: a 152 x 112
// window of another program. It prints its window id (decimal) on a line of
// its own, then keeps the window until a line (or the end) arrives on
// standard input, destroys it, and ends. Killed, it takes the window with it
// (the server destroys a client's windows when it goes).
//
//   preview_host [X Y]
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
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;  // placed where asked, window manager or not
    attributes.background_pixel = 0x404040;
    const Window host = XCreateWindow(display, root, x, y, 152, 112, 0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWOverrideRedirect | CWBackPixel, &attributes);
    XStoreName(display, host, "preview host");
    XMapWindow(display, host);
    XSync(display, False);
    std::cout << host << std::endl;

    std::string line;
    std::getline(std::cin, line);
    XDestroyWindow(display, host);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
