#include "ui/backends/x11/x11_backend.h"

#include "ui/backends/x11/connection.h"
#include "ui/backends/x11/density.h"
#include "ui/backends/x11/error_trap.h"
#include "ui/backends/x11/keys.h"
#include "ui/backends/x11/xlib.h"

namespace ui::x11 {
namespace {

// XIDs carry 29 bits; anything wider cannot name a window, and would be cut
// to another id on its way to the server.
constexpr WindowHandle kLargestXid = 0x1FFFFFFF;

bool PlausibleXid(WindowHandle id) { return id != 0 && id <= kLargestXid; }

}  // namespace

base::Result<std::unique_ptr<X11Backend>> X11Backend::Open(std::vector<std::string> arguments,
                                                           const std::string& display_name) {
    return Open(std::move(arguments), X11Options{}, display_name);
}

base::Result<std::unique_ptr<X11Backend>> X11Backend::Open(std::vector<std::string> arguments,
                                                           const X11Options& options, const std::string& display_name) {
    auto opened = DisplayConnection::Open(display_name, DisplayConnection::Waits{options.end_signals, kAnswerLimitMs});
    if (!opened) return opened.error();
    std::unique_ptr<DisplayConnection> connection = std::move(opened).value();
    if (options.claim && !options.claim()) return base::make_error(kNotClaimed);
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
        if (auto stalled = connection->Stalled()) return base::make_error(*stalled);
        if (!given) return given.error();
        stage = std::move(given).value();
        break;
    }
    }
    // A wait of the start that did not end with the server's answer (the
    // server stopped answering, a signal came) ends the start.
    if (auto stalled = connection->Stalled()) return base::make_error(*stalled);
    std::unique_ptr<X11Backend> backend(
        new X11Backend(std::move(connection), std::move(stage), std::move(arguments), options));
    if (auto stalled = backend->connection_->Stalled()) return base::make_error(*stalled);
    backend->connection_->Started();
    return backend;
}

X11Backend::X11Backend(std::unique_ptr<DisplayConnection> connection, std::unique_ptr<Stage> stage,
                       std::vector<std::string> arguments, const X11Options& options)
    // The rules get the stage's area before the stage is moved into its
    // member (the area stays where it is), and the windows' primitives,
    // made just below, only to keep.
    : UnixBackend(loop_, windows_, stage->area(), options.takes_input, std::move(arguments)),
      connection_(std::move(connection)),
      stage_(std::move(stage)),
      takes_input_(options.takes_input),
      dpi_(ScreenDpi(connection_->display(), stage_->screen())),
      presenter_(connection_->display(), stage_->screen(), connection_->Local()),
      blank_cursor_(connection_->display(), RootWindow(connection_->display(), stage_->screen())),
      windows_(connection_->display(), *stage_, presenter_, options.takes_input),
      translator_(rules_, &UnshiftedKeysym),
      loop_(events_, options.end_signals) {}

X11Backend::~X11Backend() = default;

// --- native windows ---

WindowHandle X11Backend::create_window(const NativeWindowParams& params) {
    if (connection_->Lost()) return 0;
    const Window window = windows_.Create(params);
    if (window != None) rules_.Created(window, params.owner, params.bounds);
    return window;
}

void X11Backend::destroy_window(WindowHandle window) {
    const common::WindowRecord* record = rules_.registry().Find(window);
    if (!record) return;
    const bool destroy = record->alive && !connection_->Lost();
    rules_.Forget(window);
    if (destroy) windows_.Destroy(window);
}

bool X11Backend::set_parent(WindowHandle window, WindowHandle parent) {
    if (!Ours(window) || !PlausibleXid(parent)) return false;
    // To hear when the host goes away. (Our own windows already listen.)
    if (!rules_.registry().Find(parent)) {
        ErrorTrap trap(display());
        XSelectInput(display(), parent, StructureNotifyMask);
        if (trap.Failed()) return false;
    }
    if (!windows_.Reparent(window, parent)) return false;
    rules_.Placed(window, parent == stage_->window() ? 0 : parent);
    return true;
}

bool X11Backend::get_window_rect(WindowHandle window, Rect& rect) {
    if (connection_->Lost() || !PlausibleXid(window)) return false;
    Display* d = display();
    ErrorTrap trap(d);
    XWindowAttributes attributes{};
    if (!Sync(d) || !XGetWindowAttributes(d, window, &attributes)) return false;
    int x = 0, y = 0;
    Window child = None;
    if (!XTranslateCoordinates(d, window, stage_->window(), 0, 0, &x, &y, &child)) return false;
    if (trap.Failed()) return false;
    const Rect& area = stage_->area().area();
    rect = Rect::XYWH(x - area.left, y - area.top, attributes.width, attributes.height);
    return true;
}

// --- pointer ---

Point X11Backend::cursor_pos() {
    if (connection_->Lost()) return {};
    Window root = None, child = None;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (!Sync(display())) return {};
    XQueryPointer(display(), stage_->window(), &root, &child, &root_x, &root_y, &x, &y, &mask);
    return {x - stage_->area().area().left, y - stage_->area().area().top};
}

void X11Backend::set_pointer_hidden(WindowHandle window, bool hidden) {
    common::WindowRecord* record = Ours(window);
    if (!takes_input_ || !record || record->pointer_hidden == hidden) return;
    record->pointer_hidden = hidden;
    if (hidden) XDefineCursor(display(), window, blank_cursor_.get());
    else XUndefineCursor(display(), window);
}

void X11Backend::capture_pointer(WindowHandle window) {
    if (!takes_input_ || !Ours(window) || !Sync(display())) return;  // a grab waits for the server's answer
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

// Hands out the meaning of one X event at a time: the core handles it
// (and may ask for a leave report, say) before the next one is read, as it
// would with events sent one by one.
void X11Backend::Events::TakeEvents(std::vector<NativeEvent>& out) {
    Display* d = backend.display();
    while (!backend.connection_->Lost() && XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        if (backend.connection_->Lost()) return;
        backend.Handle(event, out);
        if (!out.empty()) return;
    }
}

// A socket closed by the server reads as readable, and looking at it marks
// the connection lost.
void X11Backend::Events::FinishWait(bool readable) {
    if (readable) backend.connection_->NoticeClosedSocket();
}

void X11Backend::Handle(const XEvent& event, std::vector<NativeEvent>& out) {
    switch (stage_->Take(event)) {
    case Stage::Change::Gone: out.push_back(MakeEvent(EventKind::Shutdown)); return;
    case Stage::Change::Resized: rules_.StageResized(out); return;
    case Stage::Change::Unchanged: break;
    }
    // A click on one of our top-level windows that is not active makes it
    // the active window, as clicking a window does on a desktop.
    if (event.type == ButtonPress && event.xbutton.button <= Button3) rules_.Clicked(event.xbutton.window, out);
    translator_.Translate(event, out);
}

}  // namespace ui::x11
