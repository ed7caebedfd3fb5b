/*
 * Connects to the compositor, builds the backend around its stage, and routes the core's window,
 * pointer and drawing calls to the rules, the windows, the presenter and the input. Open installs
 * the event translator last, so nothing dispatched during the start becomes a core event through
 * it. Window calls consult the rules' records before they touch the Wayland side, and bounds are
 * read back from those records. A failure the presenter reports is kept as a fault and comes out
 * through Fault.
 */
#include "ui/backends/wayland/wayland_backend.h"

#include "ui/backends/posix/clock.h"
#include "ui/backends/posix/process.h"
#include "ui/backends/wayland/density.h"

namespace ui::wayland {

base::Result<std::unique_ptr<WaylandBackend>> WaylandBackend::Open(std::vector<std::string> arguments,
                                                                   const WaylandOptions& options,
                                                                   const std::string& display_name) {
    auto connection = DisplayConnection::Open(display_name, {options.end_signals, options.answer_limit_ms});
    if (!connection) return connection.error();
    if (options.claim && !options.claim()) return base::make_error(kNotClaimed);
    auto stage = Stage::Open(**connection, options.takes_input);
    if (!stage) return stage.error();
    // The one wait for the scale: the screen is fixed before the core asks.
    if (const posix::RunEnd end = (*stage)->Settle(options.scale_limit_ms);
        end == posix::RunEnd::Signalled || end == posix::RunEnd::Lost)
        return (*connection)->WaitFailed(end, "the show's output");
    // The constructor is private, so make_unique cannot reach it. Connection and stage are moved
    // in here: the two locals are empty afterwards, and the waits below must go through the
    // backend's own member.
    std::unique_ptr<WaylandBackend> backend(
        new WaylandBackend(std::move(connection).value(), std::move(stage).value(), std::move(arguments), options));
    // The seat's devices, taken up now, tell what they have (the pointer's
    // place, the keys down) before the first handler asks.
    if (const auto end = backend->connection_->Sync(); end != posix::RunEnd::Done)
        return backend->connection_->WaitFailed(end, "the seat's devices");
    // From now on what is dispatched becomes the core's events.
    backend->connection_->SetMeaning(&backend->meaning_);
    return backend;
}

// Members are made in the order the class declares them: connection and stage first, then the
// presenter, the windows and the input, which take references to them. Destruction runs the other
// way, so the windows' surfaces go before the stage and the connection. Keep that order when
// adding a member.
WaylandBackend::WaylandBackend(std::unique_ptr<DisplayConnection> connection, std::unique_ptr<Stage> stage,
                               std::vector<std::string> arguments, const WaylandOptions& options)
    // The rules get the stage's area before the stage is moved into its
    // member (the area stays where it is), and the windows' primitives,
    // made just below, only to keep.
    : UnixBackend(connection->loop(), windows_, stage->area(), options.takes_input, std::move(arguments)),
      connection_(std::move(connection)),
      stage_(std::move(stage)),
      presenter_(
          *connection_, *stage_,
          [this](WindowHandle window, const Rect& area) {
              // An area the presenter needs again is posted as an Expose event, so the core draws
              // it in answer to an event.
              NativeEvent again = MakeEvent(EventKind::Expose, window);
              again.area = area;
              Post(again);
          },
          [this](const std::string& why) {
              // The first reason stays, later ones are dropped; once it is set, Meaning::Failed
              // answers true.
              if (!fault_) fault_ = why;
          }),
      windows_(*connection_, *stage_, presenter_),
      input_(*connection_, windows_, rules_, *stage_, options.takes_input) {}

// The translator is a member and is destroyed before the connection, which must not keep a pointer
// to it.
WaylandBackend::~WaylandBackend() { connection_->SetMeaning(nullptr); }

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
    // The rules forget the window while its Wayland record still exists, and an unknown handle has
    // already returned above.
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
    if (WaylandWindow* w = windows_.Find(window)) presenter_.Present(*w, frame, area);
}

// --- system ---

Size WaylandBackend::screen_size() { return stage_->area().size(); }

int WaylandBackend::density(WindowHandle) { return DpiOfScale(stage_->scale120()); }

std::optional<std::string> WaylandBackend::Fault() const {
    if (auto protocol = connection_->ProtocolError()) return protocol;
    return fault_;
}

void WaylandBackend::Meaning::Translate(std::vector<NativeEvent>& out) {
    // The stage's change is taken before the input, so after a new mapping the windows are placed
    // anew before this round's input is translated. When the stage is gone, Shutdown is the one
    // event added and the input is left alone.
    switch (backend.stage_->TakeChange()) {
    case Stage::Change::Gone: out.push_back(MakeEvent(EventKind::Shutdown)); return;
    case Stage::Change::Remapped: backend.windows_.Remap(); break;
    case Stage::Change::Unchanged: break;
    }
    backend.input_.Translate(out);
}

}  // namespace ui::wayland
