#include "ui/backends/x11/stage.h"

#include <cstdio>

#include "ui/backends/x11/error_trap.h"
#include "ui/backends/x11/primary_monitor.h"

namespace ui::x11 {

Stage::Stage(Display* display, Window window, Rect area, bool monitor, bool own)
    : display_(display), window_(window), area_(area), monitor_(monitor), own_(own) {}

Stage::~Stage() {
    if (own_) XDestroyWindow(display_, window_);
}

std::unique_ptr<Stage> Stage::OnPrimaryMonitor(Display* display, int screen) {
    return std::unique_ptr<Stage>(
        new Stage(display, RootWindow(display, screen), PrimaryMonitorBounds(display, screen), true, false));
}

base::Result<std::unique_ptr<Stage>> Stage::InWindow(Display* display, Window window) {
    ErrorTrap trap(display);
    XWindowAttributes attributes{};
    if (window == None || !XGetWindowAttributes(display, window, &attributes) || trap.Failed()) {
        char text[64];
        std::snprintf(text, sizeof text, "no window 0x%lx on the display", window);
        return base::make_error(text);
    }
    // To follow its size and hear of its end. Every client may ask this of
    // any window; it takes nothing from the window's owner.
    XSelectInput(display, window, StructureNotifyMask);
    if (trap.Failed()) return base::make_error("the window went away");
    return std::unique_ptr<Stage>(
        new Stage(display, window, Rect::FromBounds(0, 0, attributes.width, attributes.height), false, false));
}

std::unique_ptr<Stage> Stage::InOwnWindow(Display* display, int screen, Size size, const std::string& title) {
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.event_mask = StructureNotifyMask;
    const Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(size.width),
                                        static_cast<unsigned>(size.height), 0, CopyFromParent, InputOutput,
                                        CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    XStoreName(display, window, title.c_str());
    XClassHint class_hint{};
    std::string name = "ombrivel", class_name = "Ombrivel";
    class_hint.res_name = name.data();
    class_hint.res_class = class_name.data();
    XSetClassHint(display, window, &class_hint);
    auto stage = std::unique_ptr<Stage>(
        new Stage(display, window, Rect::FromBounds(0, 0, size.width, size.height), false, true));
    stage->delete_request_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &stage->delete_request_, 1);
    XMapWindow(display, window);
    return stage;
}

Stage::Change Stage::Take(const XEvent& event) {
    if (monitor_ || event.xany.window != window_) return Change::Unchanged;
    switch (event.type) {
    case ConfigureNotify: {
        const XConfigureEvent& c = event.xconfigure;
        if (c.width == area_.Width() && c.height == area_.Height()) return Change::Unchanged;
        area_ = Rect::FromBounds(0, 0, c.width, c.height);
        return Change::Resized;
    }
    case DestroyNotify:
        own_ = false;  // nothing left to destroy
        return Change::Gone;
    case ClientMessage:
        return delete_request_ != None && static_cast<Atom>(event.xclient.data.l[0]) == delete_request_
                   ? Change::Gone
                   : Change::Unchanged;
    default: return Change::Unchanged;
    }
}

}  // namespace ui::x11
