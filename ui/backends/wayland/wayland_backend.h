// The Wayland backend: the program's windows as subsurfaces of one stage
// surface covering one output (a layer-shell overlay, or a fullscreen
// toplevel where there is no layer shell; see stage.h), frames through
// wl_shm buffers, input from the seat.
//
// Screen coordinates are the output's device pixels from its top-left
// corner; the density is 96 times the output's scale. Window handles are
// numbers of the backend's own. The compositor decides which output: the
// one the user used last, which stands for the primary screen here.
//
// The window management (owned windows above their owners, activation) is
// common::WindowRules over WaylandWindows; the wait is posix::EventLoop over
// this backend's connection. The program never asks the compositor to keep
// the screen awake: idle daemons' later timeouts (screen off, lock) still
// come while it runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "ui/backend.h"
#include "ui/backends/common/ruled_backend.h"
#include "ui/backends/posix/event_loop.h"
#include "ui/backends/posix/process.h"
#include "ui/backends/posix/termination_signals.h"
#include "ui/backends/wayland/connection.h"
#include "ui/backends/wayland/input.h"
#include "ui/backends/wayland/presenter.h"
#include "ui/backends/wayland/stage.h"
#include "ui/backends/wayland/windows.h"

namespace ui::wayland {

struct WaylandOptions {
    bool takes_input = true;  // false: keys and the pointer are left alone
    // When set, a signal it watches ends the run loop. The caller keeps it
    // alive as long as the backend.
    posix::TerminationSignals* end_signals = nullptr;
};

class WaylandBackend final : public common::RuledBackend, private posix::Connection {
public:
    // `arguments` is the process's argv (program path first). `display_name`
    // empty: the WAYLAND_DISPLAY variable. Fails when no compositor answers
    // there or it cannot show the program.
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
    TimeMs now() override;
    TWindowState requested_window_state() override { return wsNormal; }
    void wait_events(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out) override;
    void report_error(const std::string& caption, const std::string& text) override;
    std::string command_line() override;
    std::string program_path() override;

    // --- for tests and diagnostics ---
    bool OnLayerShell() const { return stage_->OnLayerShell(); }
    int Scale() const { return stage_->scale(); }

private:
    WaylandBackend(std::unique_ptr<DisplayConnection> connection, std::unique_ptr<Stage> stage,
                   std::vector<std::string> arguments, const WaylandOptions& options);

    bool Reachable() const override { return !connection_->Lost(); }

    // --- posix::Connection ---
    int fd() const override { return connection_->fd(); }
    bool Lost() const override { return connection_->Lost(); }
    void TakeQueued(std::vector<NativeEvent>& out) override;
    bool PrepareToWait() override;
    void FinishWait(bool readable) override;

    std::unique_ptr<DisplayConnection> connection_;
    std::unique_ptr<Stage> stage_;
    posix::ProcessArguments arguments_;
    posix::EventLoop loop_;
    Presenter presenter_;
    WaylandWindows windows_;
    Input input_;
};

}  // namespace ui::wayland
