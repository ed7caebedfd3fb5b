#include "ui/backends/x11/x11_backend.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <iostream>

#include "ui/backends/x11/density.h"
#include "ui/backends/x11/error_trap.h"
#include "ui/backends/x11/keyboard_focus.h"
#include "ui/backends/x11/primary_monitor.h"
#include "ui/backends/x11/system_colors.h"
#include "ui/backends/x11/xlib.h"
#include "ui/command_line.h"

namespace ui::x11 {
namespace {

constexpr long kWindowEvents = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                               EnterWindowMask | LeaveWindowMask | StructureNotifyMask;
// Without input: what it takes to draw and to hear of a window's end.
constexpr long kOutputEvents = ExposureMask | StructureNotifyMask;

// XIDs carry 29 bits; anything wider cannot name a window, and would be cut
// to another id on its way to the server.
constexpr WindowHandle kLargestXid = 0x1FFFFFFF;

bool PlausibleXid(WindowHandle id) { return id != 0 && id <= kLargestXid; }

unsigned Extent(int length) { return static_cast<unsigned>(std::max(length, 1)); }

KeySym UnshiftedKeysym(const XKeyEvent& event) {
    XKeyEvent copy = event;  // Xlib's signature is not const
    return XLookupKeysym(&copy, 0);
}

}  // namespace

base::Result<std::unique_ptr<X11Backend>> X11Backend::Open(std::vector<std::string> arguments,
                                                           const std::string& display_name) {
    return Open(std::move(arguments), X11Options{}, display_name);
}

base::Result<std::unique_ptr<X11Backend>> X11Backend::Open(std::vector<std::string> arguments,
                                                           const X11Options& options, const std::string& display_name) {
    auto opened = DisplayConnection::Open(display_name);
    if (!opened) return opened.error();
    std::unique_ptr<DisplayConnection> connection = std::move(opened).value();
    Display* d = connection->display();
    std::unique_ptr<Stage> stage;
    switch (options.stage) {
    case X11Options::StageKind::PrimaryMonitor: stage = Stage::OnPrimaryMonitor(d, connection->screen()); break;
    case X11Options::StageKind::OwnWindow:
        stage = Stage::InOwnWindow(d, connection->screen(), options.own_size, "Ombrivel");
        break;
    case X11Options::StageKind::RootWindow:
    case X11Options::StageKind::GivenWindow: {
        const bool root = options.stage == X11Options::StageKind::RootWindow;
        auto given = Stage::InWindow(d, root ? connection->root() : options.window);
        if (!given) return given.error();
        stage = std::move(given).value();
        break;
    }
    }
    return std::unique_ptr<X11Backend>(
        new X11Backend(std::move(connection), std::move(stage), std::move(arguments), options));
}

X11Backend::X11Backend(std::unique_ptr<DisplayConnection> connection, std::unique_ptr<Stage> stage,
                       std::vector<std::string> arguments, const X11Options& options)
    : connection_(std::move(connection)),
      stage_(std::move(stage)),
      arguments_(std::move(arguments)),
      takes_input_(options.takes_input),
      signals_(options.ends_on_signals ? std::make_unique<TerminationSignals>() : nullptr),
      dpi_(ScreenDpi(connection_->display(), connection_->screen())),
      presenter_(connection_->display(), connection_->screen(), connection_->Local()),
      blank_cursor_(connection_->display(), connection_->root()),
      translator_(windows_, &UnshiftedKeysym) {}

X11Backend::~X11Backend() = default;

WindowRecord* X11Backend::Ours(WindowHandle window) {
    if (connection_->Lost()) return nullptr;
    WindowRecord* record = windows_.Find(window);
    return record && record->alive ? record : nullptr;
}

Rect X11Backend::ToParent(const WindowRecord& record, const Rect& bounds) const {
    return record.TopLevel() ? bounds.Offset(stage_->area().left, stage_->area().top) : bounds;
}

// --- native windows ---

WindowHandle X11Backend::create_window(const NativeWindowParams& params) {
    if (connection_->Lost()) return 0;
    Display* d = display();

    XSetWindowAttributes attributes{};
    // On the root: borderless and placed exactly where asked, with or
    // without a window manager; such windows stack only as this backend
    // raises them. Inside a stage window no window manager sees them.
    attributes.override_redirect = stage_->window() == connection_->root() ? True : False;
    // No background: the server leaves the window's pixels alone until a
    // frame arrives, so a window never flashes a plain colour before its
    // first frame.
    attributes.background_pixmap = None;
    attributes.event_mask = takes_input_ ? kWindowEvents : kOutputEvents;
    // The default visual, which the presenter draws for, whatever visual a
    // stage window handed over has.
    const int screen = connection_->screen();
    attributes.colormap = DefaultColormap(d, screen);
    attributes.border_pixel = 0;
    const Rect at = params.bounds.Offset(stage_->area().left, stage_->area().top);
    const Window window =
        XCreateWindow(d, stage_->window(), at.left, at.top, Extent(at.Width()), Extent(at.Height()), 0,
                      DefaultDepth(d, screen), InputOutput, DefaultVisual(d, screen),
                      CWOverrideRedirect | CWBackPixmap | CWEventMask | CWColormap | CWBorderPixel, &attributes);
    if (window == None) return 0;

    XStoreName(d, window, params.caption.c_str());
    XClassHint class_hint{};
    std::string name = "ombrivel", class_name = "Ombrivel";
    class_hint.res_name = name.data();
    class_hint.res_class = class_name.data();
    XSetClassHint(d, window, &class_hint);
    if (params.owner) XSetTransientForHint(d, window, params.owner);

    windows_.Add(window, params.owner).bounds = params.bounds;
    return window;
}

void X11Backend::destroy_window(WindowHandle window) {
    WindowRecord* record = windows_.Find(window);
    if (!record) return;
    if (record->alive && !connection_->Lost()) {
        DropActivation(window);
        XDestroyWindow(display(), window);
        XFlush(display());
    }
    presenter_.Forget(window);
    windows_.Remove(window);
}

void X11Backend::set_window_bounds(WindowHandle window, const Rect& bounds) {
    WindowRecord* record = Ours(window);
    if (!record) return;
    record->bounds = bounds;
    const Rect at = ToParent(*record, bounds);
    XMoveResizeWindow(display(), window, at.left, at.top, Extent(at.Width()), Extent(at.Height()));
}

void X11Backend::show_window(WindowHandle window, bool activate) {
    WindowRecord* record = Ours(window);
    if (!record) return;
    record->mapped = true;
    XMapWindow(display(), window);
    RaiseWithOwnedWindows(window);
    // The frame presented while the window was hidden did not reach the
    // screen; where a copy is at hand it goes up now, ahead of the expose.
    presenter_.Replay(window);
    if (activate && record->TopLevel()) TakeActivation(window);
    else if (activate) FocusEmbedded(window);
    XFlush(display());
}

// Without a window manager of ours to keep an icon, a minimized window and
// the windows it owns are simply not mapped; a maximized one takes the
// primary monitor, or its host's whole area.
void X11Backend::show_window_state(WindowHandle window, TWindowState state) {
    WindowRecord* record = Ours(window);
    if (!record) return;
    if (state == wsMinimized) {
        for (WindowHandle w : windows_.WithOwnedWindows(window)) {
            DropActivation(w);
            XUnmapWindow(display(), w);
        }
        record->mapped = false;
    } else {
        if (state == wsMaximized) {
            Rect area = Rect::FromBounds(0, 0, stage_->area().Width(), stage_->area().Height());
            XWindowAttributes host{};
            ErrorTrap trap(display());
            if (!record->TopLevel() && XGetWindowAttributes(display(), record->host, &host) && !trap.Failed())
                area = Rect::FromBounds(0, 0, host.width, host.height);
            set_window_bounds(window, area);
        }
        record->maximized = state == wsMaximized;
        show_window(window, true);
    }
    NativeEvent changed = MakeEvent(EventKind::StateChanged, window);
    changed.state = state;
    changed.area = record->bounds;
    own_events_.push_back(changed);
    XFlush(display());
}

void X11Backend::hide_window(WindowHandle window) {
    WindowRecord* record = Ours(window);
    if (!record) return;
    record->mapped = false;
    DropActivation(window);
    XUnmapWindow(display(), window);
    XFlush(display());
}

void X11Backend::activate_window(WindowHandle window) {
    WindowRecord* record = Ours(window);
    if (!record || !record->mapped || !record->TopLevel()) return;
    RaiseWithOwnedWindows(window);
    TakeActivation(window);
    XFlush(display());
}

// Override-redirect windows are stacked by nobody else: the window goes up
// with the windows it owns above it, so the owned ones (the splash over the
// slideshow) stay in front. The stack is built from the top down, each
// window put right below the one that belongs above it, so the window under
// the pointer never changes on the way (raising the owner to the very top
// first would send the pointer out of the owned window and back).
void X11Backend::RaiseWithOwnedWindows(WindowHandle window) {
    const WindowRecord* record = windows_.Find(window);
    if (!record) return;
    std::vector<WindowHandle> stack;  // top-level windows, bottom first
    for (WindowHandle w : windows_.WithOwnedWindows(window)) {
        const WindowRecord* r = windows_.Find(w);
        if (r->alive && r->TopLevel() && (w == window || r->mapped)) stack.push_back(w);
    }
    // A window placed in another program's window is raised among that
    // window's children; the windows it owns are still top-level ones.
    if (!record->TopLevel()) XRaiseWindow(display(), window);
    if (stack.empty()) return;
    XRaiseWindow(display(), stack.back());
    for (std::size_t i = stack.size() - 1; i-- > 0;) {
        XWindowChanges changes{};
        changes.sibling = stack[i + 1];
        changes.stack_mode = Below;
        XConfigureWindow(display(), stack[i], CWSibling | CWStackMode, &changes);
    }
}

// The active window has the input focus and, where it can be had, the
// keyboard grab: with no window manager around, that is what makes key
// presses reach it.
void X11Backend::TakeActivation(WindowHandle window) {
    if (!takes_input_) return;
    keyboard_grabbed_ = TakeKeyboard(display(), window);
    active_ = window;
}

// A window inside another program's window takes the keyboard focus but
// never a grab: the host's own windows must get their keys back as soon as
// the pointer or the user moves there.
void X11Backend::FocusEmbedded(WindowHandle window) {
    if (!takes_input_) return;
    if (active_) DropActivation(active_);
    ErrorTrap trap(display());
    XSetInputFocus(display(), window, RevertToParent, CurrentTime);
    if (!trap.Failed()) active_ = window;
}

void X11Backend::DropActivation(WindowHandle window) {
    if (active_ != window) return;
    if (keyboard_grabbed_) ReleaseKeyboard(display());
    keyboard_grabbed_ = false;
    active_ = 0;
}

bool X11Backend::set_parent(WindowHandle window, WindowHandle parent) {
    WindowRecord* record = Ours(window);
    if (!record || !PlausibleXid(parent) || parent == window) return false;
    Display* d = display();
    ErrorTrap trap(d);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, parent, &attributes) || trap.Failed()) return false;
    // To hear when the host goes away. (Our own windows already listen.)
    if (!windows_.Find(parent)) XSelectInput(d, parent, StructureNotifyMask);
    DropActivation(window);  // no grab inside a host; it takes the focus alone when shown
    XReparentWindow(d, window, parent, 0, 0);
    // The host may have gone between the check and here.
    if (trap.Failed()) return false;
    record->host = parent == stage_->window() ? 0 : parent;
    record->bounds = Rect::FromBounds(0, 0, record->bounds.Width(), record->bounds.Height());
    return true;
}

bool X11Backend::get_window_rect(WindowHandle window, Rect& rect) {
    if (connection_->Lost() || !PlausibleXid(window)) return false;
    Display* d = display();
    ErrorTrap trap(d);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, window, &attributes)) return false;
    int x = 0, y = 0;
    Window child = None;
    if (!XTranslateCoordinates(d, window, stage_->window(), 0, 0, &x, &y, &child)) return false;
    if (trap.Failed()) return false;
    rect = Rect::FromBounds(x - stage_->area().left, y - stage_->area().top, attributes.width, attributes.height);
    return true;
}

// --- pointer ---

Point X11Backend::cursor_pos() {
    if (connection_->Lost()) return {};
    Window root = None, child = None;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(display(), stage_->window(), &root, &child, &root_x, &root_y, &x, &y, &mask);
    return {x - stage_->area().left, y - stage_->area().top};
}

void X11Backend::set_pointer_hidden(WindowHandle window, bool hidden) {
    WindowRecord* record = Ours(window);
    if (!takes_input_ || !record || record->pointer_hidden == hidden) return;
    record->pointer_hidden = hidden;
    if (hidden) XDefineCursor(display(), window, blank_cursor_.get());
    else XUndefineCursor(display(), window);
}

// One report per request. A pointer that is already outside is reported at
// once, so a leave that happened before the request is not lost.
void X11Backend::track_pointer_leave(WindowHandle window) {
    WindowRecord* record = Ours(window);
    if (!record) return;
    if (record->pointer_inside) {
        record->leave_requested = true;
        return;
    }
    record->leave_requested = false;
    NativeEvent left;
    left.kind = EventKind::PointerLeave;
    left.window = window;
    own_events_.push_back(left);
}

void X11Backend::capture_pointer(WindowHandle window) {
    if (!takes_input_ || !Ours(window)) return;
    XGrabPointer(display(), window, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, None, None, CurrentTime);
}

void X11Backend::release_pointer() {
    if (connection_->Lost()) return;
    XUngrabPointer(display(), CurrentTime);
}

// --- drawing ---

void X11Backend::present(WindowHandle window, const Bitmap& frame, const Rect& area) {
    if (!Ours(window)) return;
    presenter_.Present(window, frame, area);
}

// --- system ---

Size X11Backend::screen_size() { return {stage_->area().Width(), stage_->area().Height()}; }

int X11Backend::density(WindowHandle) { return dpi_; }

TColor X11Backend::system_color(int index) { return DefaultSystemColor(index); }

TimeMs X11Backend::now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<TimeMs>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void X11Backend::wait_events(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out) {
    for (;;) {
        if (connection_->Lost()) {
            NativeEvent shutdown;
            shutdown.kind = EventKind::Shutdown;
            out.push_back(shutdown);
            return;
        }
        if (!own_events_.empty()) {
            out.insert(out.end(), own_events_.begin(), own_events_.end());
            own_events_.clear();
            return;
        }
        if (TranslateQueued(out)) return;
        if (connection_->Lost()) continue;

        int timeout_ms = -1;
        if (deadline) {
            const TimeMs left = *deadline - now();
            if (left <= 0) return;
            timeout_ms = static_cast<int>(std::min<TimeMs>(left, INT_MAX));
        }
        pollfd watched[2] = {{connection_->fd(), POLLIN, 0}, {signals_ ? signals_->fd() : -1, POLLIN, 0}};
        const int ready = poll(watched, 2, timeout_ms);
        if (ready < 0 && errno != EINTR) return;
        if (signals_ && signals_->Take()) {
            out.push_back(MakeEvent(EventKind::Shutdown));
            return;
        }
        if (ready > 0 && (watched[0].revents & POLLIN)) connection_->NoticeClosedSocket();
        // Readable, timed out or interrupted: the loop looks again (the
        // queue, then the deadline). A socket closed by the server reads as
        // readable, and reading it marks the connection lost.
    }
}

// Hands out the meaning of one X event at a time: the core handles it
// (and may ask for a leave report, say) before the next one is read, as it
// would with events sent one by one.
bool X11Backend::TranslateQueued(std::vector<NativeEvent>& out) {
    Display* d = display();
    while (!connection_->Lost() && XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        if (connection_->Lost()) return false;
        Handle(event, out);
        if (!out.empty()) return true;
    }
    return false;
}

void X11Backend::Handle(const XEvent& event, std::vector<NativeEvent>& out) {
    switch (stage_->Take(event)) {
    case Stage::Change::Gone: out.push_back(MakeEvent(EventKind::Shutdown)); return;
    case Stage::Change::Resized: StageResized(out); return;
    case Stage::Change::Unchanged: break;
    }
    // A click on one of our top-level windows that is not active makes it
    // the active window, as clicking a window does on a desktop.
    if (event.type == ButtonPress && event.xbutton.button <= Button3) {
        WindowRecord* record = Ours(event.xbutton.window);
        if (record && record->TopLevel() && record->mapped && active_ != event.xbutton.window) {
            RaiseWithOwnedWindows(event.xbutton.window);
            TakeActivation(event.xbutton.window);
            NativeEvent activated;
            activated.kind = EventKind::Activated;
            activated.window = event.xbutton.window;
            out.push_back(activated);
        }
    }
    translator_.Translate(event, out);
    for (const NativeEvent& e : out)
        if (e.kind == EventKind::Destroyed && e.window == active_) {
            keyboard_grabbed_ = false;  // the server let go with the window
            active_ = 0;
        }
}

void X11Backend::StageResized(std::vector<NativeEvent>& out) {
    const Rect area = Rect::FromBounds(0, 0, stage_->area().Width(), stage_->area().Height());
    for (WindowHandle window : windows_.MappedTopLevel()) {
        WindowRecord* record = windows_.Find(window);
        if (!record->maximized) continue;
        set_window_bounds(window, area);
        NativeEvent changed = MakeEvent(EventKind::StateChanged, window);
        changed.state = wsMaximized;
        changed.area = area;
        out.push_back(changed);
    }
}

// One line, whatever the text holds.
void X11Backend::report_error(const std::string& caption, const std::string& text) {
    std::string line = caption + ": " + text;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::cerr << line << std::endl;
}

std::string X11Backend::command_line() { return JoinCommandLine(arguments_); }

std::string X11Backend::program_path() { return arguments_.empty() ? std::string() : arguments_.front(); }

}  // namespace ui::x11
