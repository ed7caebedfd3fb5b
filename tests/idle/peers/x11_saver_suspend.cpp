// An X client that holds the X server's screen saver off as video players
// do, with XScreenSaverSuspend, for ombrivel-idle's end-to-end tests. It
// prints "suspended" once the server has taken it, and lets go (the
// suspension ends with its connection) at the end of its standard input.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <unistd.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_saver_suspend: cannot open the display\n");
        return 1;
    }
    XScreenSaverSuspend(display, True);
    XSync(display, False);
    std::printf("suspended\n");
    std::fflush(stdout);
    char byte;
    while (read(STDIN_FILENO, &byte, 1) > 0) {}
    XScreenSaverSuspend(display, False);
    XCloseDisplay(display);
    return 0;
}
