#include "ui/backends/wayland/wayland_backend.h"

#include "ui/backends/posix/clock.h"
#include "ui/backends/posix/process.h"
#include "ui/backends/wayland/density.h"

namespace ui::wayland {

base::Result<std::unique_ptr<WaylandBackend>> WaylandBackend::Open(std::vector<std::string> arguments,
                                                                   const WaylandOptions& options,
                                                                   const std::string& display_name) {
    auto connection = DisplayConnection::Open(display_name);
    if (!connection) return connection.error();
    auto stage = Stage::Open(**connection, options.takes_input);
    if (!stage) return stage.error();
    return std::unique_ptr<WaylandBackend>(
        new WaylandBackend(std::move(connection).value(), std::move(stage).value(), std::move(arguments), options));
}

WaylandBackend::WaylandBackend(std::unique_ptr<DisplayConnection> connection, std::unique_ptr<Stage> stage,
                               std::vector<std::string> arguments, const WaylandOptions& options)
    // The rules get the stage's area before the stage is moved into its
    // member (the area stays where it is), and the windows' primitives,
    // made just below, only to keep.
    : RuledBackend(windows_, stage->area(), options.takes_input, [this](const NativeEvent& e) { loop_.Post(e); }),
      connection_(std::move(connection)),
      stage_(std::move(stage)),
      arguments_(std::move(arguments)),
      loop_(*this, options.end_signals),
      presenter_(connection_->shm(), stage_->scale(),
                 [this](WindowHandle window, const Rect& area) {
                     NativeEvent again = MakeEvent(EventKind::Expose, window);
                     again.area = area;
                     loop_.Post(again);
                 }),
      windows_(*connection_, *stage_, presenter_),
      input_(*connection_, windows_, rules_, *stage_, options.takes_input) {
    connection_->Roundtrip();  // the seat's devices, before the first handler asks where the pointer is
}

WaylandBackend::~WaylandBackend() = default;

// --- native windows ---

WindowHandle WaylandBackend::create_window(const NativeWindowParams& params) {
    if (connection_->Lost()) return 0;
    const WindowHandle window = windows_.Create();
    if (!window) return 0;
    rules_.Created(window, params.owner, params.bounds);
    rules_.SetBounds(window, params.bounds);
    return window;
}

void WaylandBackend::destroy_window(WindowHandle window) {
    if (!rules_.registry().Find(window)) return;
    rules_.Forget(window);
    windows_.Destroy(window);
}

bool WaylandBackend::get_window_rect(WindowHandle window, Rect& rect) {
    const common::WindowRecord* record = rules_.Live(window);
    if (!record) return false;
    rect = record->bounds;
    return true;
}

// --- pointer ---

Point WaylandBackend::cursor_pos() { return input_.CursorPos(); }

void WaylandBackend::set_pointer_hidden(WindowHandle window, bool hidden) {
    common::WindowRecord* record = Ours(window);
    if (!record || record->pointer_hidden == hidden) return;
    record->pointer_hidden = hidden;
    input_.PointerHiddenChanged(window);
}

// --- drawing ---

void WaylandBackend::present(WindowHandle window, const Bitmap& frame, const Rect& area) {
    if (!Ours(window)) return;
    presenter_.Present(window, windows_.SurfaceOf(window), frame, area, windows_.Shown(window));
}

// --- system ---

Size WaylandBackend::screen_size() { return stage_->area().size(); }

int WaylandBackend::density(WindowHandle) { return DpiOfScale(stage_->scale()); }

TimeMs WaylandBackend::now() { return posix::MonotonicNow(); }

void WaylandBackend::wait_events(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out) {
    loop_.Wait(deadline, out);
}

// What was read is dispatched (the listeners record it), then the stage's
// news, then the input, one event's worth at a time.
void WaylandBackend::TakeQueued(std::vector<NativeEvent>& out) {
    if (wl_display_dispatch_pending(connection_->display()) < 0) return;
    switch (stage_->TakeChange()) {
    case Stage::Change::Gone: out.push_back(MakeEvent(EventKind::Shutdown)); return;
    case Stage::Change::Resized: rules_.StageResized(out); return;
    case Stage::Change::Unchanged: break;
    }
    input_.TakeQueued(out);
}

bool WaylandBackend::PrepareToWait() {
    wl_display* display = connection_->display();
    // Events read meanwhile are dispatched and taken instead of waiting.
    if (wl_display_prepare_read(display) != 0) return false;
    wl_display_flush(display);
    return true;
}

void WaylandBackend::FinishWait(bool readable) {
    if (readable) wl_display_read_events(connection_->display());  // a failure marks the connection lost
    else wl_display_cancel_read(connection_->display());
}

void WaylandBackend::report_error(const std::string& caption, const std::string& text) {
    posix::ReportErrorLine(caption, text);
}

std::string WaylandBackend::command_line() { return arguments_.CommandLine(); }

std::string WaylandBackend::program_path() { return arguments_.ProgramPath(); }

}  // namespace ui::wayland
