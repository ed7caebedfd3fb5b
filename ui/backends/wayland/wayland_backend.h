// The Wayland backend: the program's windows as subsurfaces of one stage
// surface covering one output (a layer-shell overlay, or a fullscreen
// toplevel where there is no layer shell; see stage_role.h), frames
// through wl_shm buffers, input from the seat.
//
// Screen coordinates are the output's device pixels from its top-left
// corner, as the show found them at its start; the density is 96 times the
// output's scale (144 at 1.5). Window handles are numbers of the backend's
// own. The compositor decides which output: the one the user used last,
// which stands for the primary screen here.
//
// The window management (owned windows above their owners, activation) is
// common::WindowRules over WaylandWindows; the clock, the wait and the rest
// every Unix backend answers alike are posix::UnixBackend's, with the
// connection's one loop (the connection its event source). Every wait, the start's
// included, is that poll with a deadline: a signal ends it at once, a
// compositor that does not answer ends the start with one line. The start
// (Open) is the only place that waits for the compositor outside
// wait_events: it waits for the stage's output and scale there, so the
// screen, the density and the pointer's place are only read later. The
// program never asks the compositor to keep the screen awake: idle
// daemons' later timeouts (screen off, lock) still come while it runs.
#pragma once

#include <functional>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "ui/backends/posix/termination_signals.h"
#include "ui/backends/posix/unix_backend.h"
#include "ui/backends/wayland/connection.h"
#include "ui/backends/wayland/input.h"
#include "ui/backends/wayland/presenter.h"
#include "ui/backends/wayland/stage.h"
#include "ui/backends/wayland/windows.h"

namespace ui::wayland {

struct WaylandOptions {
    bool takes_input = true;  // false: keys and the pointer are left alone
    // When set, a signal it watches ends the run loop, and any wait of the
    // start. The caller keeps it alive as long as the backend.
    posix::TerminationSignals* end_signals = nullptr;
    // How long the compositor may take to answer at the start.
    TimeMs answer_limit_ms = kAnswerLimitMs;
    // How long the start waits for the show's output and scale before it
    // takes the likeliest.
    TimeMs scale_limit_ms = kScaleSettleLimitMs;
    // When set, asked once the compositor has answered, before the stage
    // takes an output: false ends Open with kNotClaimed (another show runs
    // on this display, say).
    std::function<bool()> claim;
};

// The error message of an Open that `claim` refused.
inline constexpr const char* kNotClaimed = "the display is not ours to show on";

class WaylandBackend final : public posix::UnixBackend {
public:
    // `arguments` is the process's argv (program path first). `display_name`
    // empty: the WAYLAND_DISPLAY variable. Fails, with one line, when no
    // compositor answers there in time, it cannot show the program, or a
    // signal came meanwhile.
    static base::Result<std::unique_ptr<WaylandBackend>> Open(std::vector<std::string> arguments,
                                                              const WaylandOptions& options = {},
                                                              const std::string& display_name = {});
    ~WaylandBackend() override;

    // (Showing, hiding, placing and activating windows: common::RuledBackend.)
    WindowHandle create_window(const NativeWindowParams& params) override;
    void destroy_window(WindowHandle window) override;
    // There is no window of another program to be placed in.
    bool set_parent(WindowHandle, WindowHandle) override { return false; }
    bool get_window_rect(WindowHandle window, Rect& rect) override;

    Point cursor_pos() override;
    void set_pointer_hidden(WindowHandle window, bool hidden) override;
    // The compositor gives the pointer to the surface it was pressed on for
    // as long as a button is held; nothing to ask for.
    void capture_pointer(WindowHandle) override {}
    void release_pointer() override {}

    void present(WindowHandle window, const Bitmap& frame, const Rect& area) override;

    Size screen_size() override;
    int density(WindowHandle window) override;
    // A protocol error, or a frame that could not be given memory.
    std::optional<std::string> Fault() const override;

    // --- for tests and diagnostics ---
    bool OnLayerShell() const { return stage_->OnLayerShell(); }
    const StageMapping& Mapping() const { return stage_->mapping(); }
    int ConnectionFd() const { return connection_->fd(); }

private:
    WaylandBackend(std::unique_ptr<DisplayConnection> connection, std::unique_ptr<Stage> stage,
                   std::vector<std::string> arguments, const WaylandOptions& options);

    // What the backend makes of what the connection dispatched: the stage's
    // news, then the input, one event's worth at a time.
    struct Meaning final : EventMeaning {
        explicit Meaning(WaylandBackend& b) : backend(b) {}
        void Translate(std::vector<NativeEvent>& out) override;
        std::optional<TimeMs> NextDue() const override { return backend.input_.NextDue(); }
        bool Failed() const override { return backend.fault_.has_value(); }
        WaylandBackend& backend;
    };

    std::unique_ptr<DisplayConnection> connection_;
    std::unique_ptr<Stage> stage_;
    std::optional<std::string> fault_;  // why the show cannot go on, of our own finding
    Presenter presenter_;
    WaylandWindows windows_;
    Input input_;
    Meaning meaning_{*this};
};

}  // namespace ui::wayland
