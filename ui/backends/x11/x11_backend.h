// The X11 backend: the framework's windows as X windows on the stage (by
// default override-redirect windows on the primary monitor; see stage.h),
// frames through MIT-SHM (or XPutImage), input from the X event stream.
//
// Screen coordinates here start at the top-left corner of the stage, as
// they do where the framework comes from: a window the core places at 0, 0
// with the screen's size covers exactly the primary monitor, wherever
// RandR puts that monitor on the root window, or exactly the window handed
// over. Window handles are XIDs.
//
// For a screensaver daemon, which owns the input and stops its savers with
// a signal, the backend can leave input alone (no key, button or pointer
// events, no grab, no focus, no pointer hiding) and end the run loop on
// SIGTERM, SIGINT and SIGHUP.
//
// The window management (owned windows above their owners, maximized
// windows following the stage, activation) is common::WindowRules over
// X11Windows; the clock, the wait and the rest every Unix backend answers
// alike are posix::UnixBackend's, with this backend's one loop over its
// connection (Events, the loop's event source).
#pragma once

#include <functional>

#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "ui/backend.h"
#include "ui/backends/posix/termination_signals.h"
#include "ui/backends/posix/unix_backend.h"
#include "ui/backends/x11/connection.h"
#include "ui/backends/x11/cursor.h"
#include "ui/backends/x11/input.h"
#include "ui/backends/x11/presenter.h"
#include "ui/backends/x11/stage.h"
#include "ui/backends/x11/windows.h"

namespace ui::x11 {

struct X11Options {
    enum class StageKind { PrimaryMonitor, RootWindow, GivenWindow, OwnWindow };
    StageKind stage = StageKind::PrimaryMonitor;
    Window window = None;      // GivenWindow: the window to take for the screen
    Size own_size{1280, 720};  // OwnWindow: its first size
    bool takes_input = true;   // false: keys and the pointer are someone else's
    // When set, a signal it watches ends the run loop. The caller keeps it
    // alive as long as the backend.
    posix::TerminationSignals* end_signals = nullptr;
    // When set, asked once the X server has answered, before anything of
    // the screen is taken: false ends Open with kNotClaimed (another show
    // runs on this display, say).
    std::function<bool()> claim;
};

// The error message of an Open that `claim` refused.
inline constexpr const char* kNotClaimed = "the display is not ours to show on";

class X11Backend final : public posix::UnixBackend {
public:
    // `arguments` is the process's argv (program path first). `display_name`
    // empty: the DISPLAY variable. Fails when no server answers there, or
    // when the given window names no window that can be drawn in.
    static base::Result<std::unique_ptr<X11Backend>> Open(std::vector<std::string> arguments,
                                                          const std::string& display_name = {});
    static base::Result<std::unique_ptr<X11Backend>> Open(std::vector<std::string> arguments, const X11Options& options,
                                                          const std::string& display_name = {});
    ~X11Backend() override;

    // (Showing, hiding, placing and activating windows: common::RuledBackend.)
    WindowHandle create_window(const NativeWindowParams& params) override;
    void destroy_window(WindowHandle window) override;
    bool set_parent(WindowHandle window, WindowHandle parent) override;
    bool get_window_rect(WindowHandle window, Rect& rect) override;
    void present(WindowHandle window, const Bitmap& frame, const Rect& area) override;

    Point cursor_pos() override;
    void set_pointer_hidden(WindowHandle window, bool hidden) override;
    void capture_pointer(WindowHandle window) override;
    void release_pointer() override;

    Size screen_size() override { return stage_->area().size(); }
    int density(WindowHandle) override { return dpi_; }

    // --- for tests and diagnostics ---
    Display* display() const { return connection_->display(); }
    bool UsesSharedMemory() const { return presenter_.UsesSharedMemory(); }
    bool HasKeyboardGrab() const { return windows_.HasKeyboardGrab(); }
    Window StageWindow() const { return stage_->window(); }

private:
    X11Backend(std::unique_ptr<DisplayConnection> connection, std::unique_ptr<Stage> stage,
               std::vector<std::string> arguments, const X11Options& options);

    // What one X event means, appended to `out`.
    void Handle(const XEvent& event, std::vector<NativeEvent>& out);

    // The connection as the loop's event source.
    struct Events final : posix::EventSource {
        explicit Events(X11Backend& b) : backend(b) {}
        int fd() const override { return backend.connection_->fd(); }
        bool Lost() const override { return backend.connection_->Lost(); }
        void TakeEvents(std::vector<NativeEvent>& out) override;
        Prepared PrepareToWait() override { return Prepared::Wait; }  // TakeEvents' XPending flushed
        void FinishWait(bool readable) override;
        X11Backend& backend;
    };

    std::unique_ptr<DisplayConnection> connection_;
    std::unique_ptr<Stage> stage_;  // the screen: its area is the origin of screen coordinates
    bool takes_input_;
    int dpi_;
    FramePresenter presenter_;
    BlankCursor blank_cursor_;
    X11Windows windows_;
    EventTranslator translator_;
    Events events_{*this};
    posix::EventLoop loop_;  // over events_ and the termination signals
};

}  // namespace ui::x11
