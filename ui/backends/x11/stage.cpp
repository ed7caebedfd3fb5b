/*
 * Turns one of three X windows into the stage and then reads the event stream for what happens to
 * it. Each factory hands the private constructor a window, its screen and its area, plus two flags
 * that steer everything later. The follows-size flag decides whether Take looks at events at all,
 * and the own flag decides whether the destructor destroys the window. Take keeps the area current
 * and reports the stage's end, which the caller has to act on.
 */
#include "ui/backends/x11/stage.h"

#include <cstdio>
#include "ui/backends/x11/connection.h"

#include "ui/backends/x11/error_trap.h"
#include "ui/backends/x11/primary_monitor.h"

namespace ui::x11 {

Stage::Stage(Display* display, Window window, int screen, Rect area, bool follows_size, bool own)
    : display_(display), window_(window), screen_(screen), area_(area, follows_size), own_(own) {}

Stage::~Stage() {
    if (own_) XDestroyWindow(display_, window_);
}

// With both flags false the root window is never destroyed here, and Take answers Unchanged to
// every event, so the area stays as first measured.
std::unique_ptr<Stage> Stage::OnPrimaryMonitor(Display* display, int screen) {
    return std::unique_ptr<Stage>(
        new Stage(display, RootWindow(display, screen), screen, PrimaryMonitorBounds(display, screen), false, false));
}

base::Result<std::unique_ptr<Stage>> Stage::InWindow(Display* display, Window window) {
    char text[96];
    if (window == None) return base::make_error("no window 0x0 on the display");
    // Its size changes are heard from the moment input is selected; reading
    // its attributes only afterwards means no resize falls in between. Every
    // client may select this on any window; it takes nothing from the
    // window's owner.
    ErrorTrap trap(display);
    XSelectInput(display, window, StructureNotifyMask);
    XWindowAttributes attributes{};
    const Status read = Sync(display) && XGetWindowAttributes(display, window, &attributes);
    // The trap catches the X error that a bad window id raises; without it Xlib's default handler
    // would exit the program.
    if (trap.Failed() || !read) {
        std::snprintf(text, sizeof text, "no window 0x%lx on the display", window);
        return base::make_error(text);
    }
    if (attributes.c_class == InputOnly) {
        std::snprintf(text, sizeof text, "window 0x%lx is an InputOnly window, which cannot be drawn in", window);
        return base::make_error(text);
    }
    return std::unique_ptr<Stage>(new Stage(display, window, XScreenNumberOfScreen(attributes.screen),
                                            Rect::XYWH(0, 0, attributes.width, attributes.height), true, false));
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
    // XClassHint wants writable char pointers, so the names sit in local strings that must outlive
    // the XSetClassHint call.
    std::string name = "ombrivel", class_name = "Ombrivel";
    class_hint.res_name = name.data();
    class_hint.res_class = class_name.data();
    XSetClassHint(display, window, &class_hint);
    auto stage = std::unique_ptr<Stage>(
        new Stage(display, window, screen, Rect::XYWH(0, 0, size.width, size.height), true, true));
    // XInternAtom may wait for a reply, so it is asked only after Sync succeeds. Otherwise both
    // atoms stay None and Take recognises no close request. The protocol is announced before
    // mapping, so a window manager finds it when it takes the window over.
    if (Sync(display)) {
        stage->protocols_ = XInternAtom(display, "WM_PROTOCOLS", False);
        stage->delete_request_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(display, window, &stage->delete_request_, 1);
    }
    XMapWindow(display, window);
    return stage;
}

Stage::Change Stage::Take(const XEvent& event) {
    if (!area_.FollowsSize() || event.xany.window != window_) return Change::Unchanged;
    switch (event.type) {
    case ConfigureNotify: {
        // Dragging a window's edge sends a stream of these: only the last
        // size already queued matters.
        XConfigureEvent last = event.xconfigure;
        // The check never blocks and removes only this window's ConfigureNotify events, leaving
        // others queued. With 800x600 in hand and 810x600 and 900x640 queued, Measured is called
        // once, with 900x640.
        XEvent later;
        while (XCheckTypedWindowEvent(display_, window_, ConfigureNotify, &later)) last = later.xconfigure;
        return area_.Measured({last.width, last.height});
    }
    case DestroyNotify:
        own_ = false;  // nothing left to destroy
        return Change::Gone;
    case ClientMessage: {
        const XClientMessageEvent& message = event.xclient;
        // A close request only asks: the window still exists, so own_ stays true and the
        // destructor destroys it.
        const bool close_request = delete_request_ != None && message.message_type == protocols_ &&
                                   message.format == 32 && static_cast<Atom>(message.data.l[0]) == delete_request_;
        return close_request ? Change::Gone : Change::Unchanged;
    }
    default: return Change::Unchanged;
    }
}

}  // namespace ui::x11
