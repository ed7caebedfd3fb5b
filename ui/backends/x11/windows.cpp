#include "ui/backends/x11/windows.h"

#include <algorithm>
#include "ui/backends/x11/connection.h"

#include "ui/backends/x11/error_trap.h"
#include "ui/backends/x11/keyboard_focus.h"

namespace ui::x11 {
namespace {

constexpr long kWindowEvents = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                               EnterWindowMask | LeaveWindowMask | StructureNotifyMask;
// Without input: what it takes to draw and to hear of a window's end.
constexpr long kOutputEvents = ExposureMask | StructureNotifyMask;

unsigned Extent(int length) { return static_cast<unsigned>(std::max(length, 1)); }

}  // namespace

Window X11Windows::Create(const NativeWindowParams& params) {
    const int screen = stage_.screen();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = stage_.window() == RootWindow(display_, screen) ? True : False;
    // No background: the server leaves the window's pixels alone until a
    // frame arrives, so a window never flashes a plain colour before its
    // first frame.
    attributes.background_pixmap = None;
    attributes.event_mask = takes_input_ ? kWindowEvents : kOutputEvents;
    // The screen's default visual, which the presenter draws for, whatever
    // visual a stage window handed over has.
    attributes.colormap = DefaultColormap(display_, screen);
    attributes.border_pixel = 0;
    const Rect at = params.bounds.Offset(stage_.area().area().left, stage_.area().area().top);
    const Window window =
        XCreateWindow(display_, stage_.window(), at.left, at.top, Extent(at.Width()), Extent(at.Height()), 0,
                      DefaultDepth(display_, screen), InputOutput, DefaultVisual(display_, screen),
                      CWOverrideRedirect | CWBackPixmap | CWEventMask | CWColormap | CWBorderPixel, &attributes);
    if (window == None) return None;

    XStoreName(display_, window, params.caption.c_str());
    XClassHint class_hint{};
    std::string name = "ombrivel", class_name = "Ombrivel";
    class_hint.res_name = name.data();
    class_hint.res_class = class_name.data();
    XSetClassHint(display_, window, &class_hint);
    if (params.owner) XSetTransientForHint(display_, window, params.owner);
    return window;
}

void X11Windows::Destroy(Window window) {
    XDestroyWindow(display_, window);
    XFlush(display_);
    presenter_.Forget(window);
}

bool X11Windows::Reparent(Window window, Window parent) {
    if (parent == window) return false;
    ErrorTrap trap(display_);
    XWindowAttributes attributes{};
    if (!Sync(display_) || !XGetWindowAttributes(display_, parent, &attributes) || trap.Failed()) return false;
    XReparentWindow(display_, window, parent, 0, 0);
    return !trap.Failed();  // the host may have gone between the check and here
}

void X11Windows::Map(WindowHandle window) {
    XMapWindow(display_, window);
    // The frame presented while the window was hidden did not reach the
    // screen; where a copy is at hand it goes up now, ahead of the expose.
    presenter_.Replay(window);
}

void X11Windows::Unmap(WindowHandle window) { XUnmapWindow(display_, window); }

void X11Windows::Move(WindowHandle window, const Rect& bounds) {
    XMoveResizeWindow(display_, window, bounds.left, bounds.top, Extent(bounds.Width()), Extent(bounds.Height()));
}

void X11Windows::Restack(const std::vector<WindowHandle>& bottom_first) {
    XRaiseWindow(display_, bottom_first.back());
    for (std::size_t i = bottom_first.size() - 1; i-- > 0;) {
        XWindowChanges changes{};
        changes.sibling = bottom_first[i + 1];
        changes.stack_mode = Below;
        XConfigureWindow(display_, bottom_first[i], CWSibling | CWStackMode, &changes);
    }
}

void X11Windows::RaiseInHost(WindowHandle window) { XRaiseWindow(display_, window); }

// With no window manager around, the focus and, where it can be had, the
// keyboard grab are what make key presses reach the active window.
void X11Windows::TakeKeyboard(WindowHandle window) { keyboard_grabbed_ = x11::TakeKeyboard(display_, window); }

// Never a grab inside a host: the host's own windows must get their keys
// back as soon as the pointer or the user moves there.
bool X11Windows::FocusInHost(WindowHandle window) {
    ErrorTrap trap(display_);
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    return !trap.Failed();
}

void X11Windows::ReleaseKeyboard(WindowHandle) {
    if (keyboard_grabbed_) x11::ReleaseKeyboard(display_);
    keyboard_grabbed_ = false;
}

std::optional<Size> X11Windows::HostSize(WindowHandle host) {
    XWindowAttributes attributes{};
    ErrorTrap trap(display_);
    if (!Sync(display_) || !XGetWindowAttributes(display_, host, &attributes) || trap.Failed()) return std::nullopt;
    return Size{attributes.width, attributes.height};
}

void X11Windows::Flush() { XFlush(display_); }

}  // namespace ui::x11
