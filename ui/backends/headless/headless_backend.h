// The headless backend: a virtual screen, pointer, keyboard and clock.
//
// Nothing here touches a real display. Windows are records with a surface
// that keeps what was presented; input is scheduled on a timeline of
// virtual milliseconds and delivered as a real window system would (pointer
// events to the window under the pointer or the one holding the capture,
// keys to the active window, a click activating the window clicked); time
// moves only when the run loop waits, straight to the next timer or input.
// The same inputs always give the same results.
//
// Keys go to the window with the keyboard focus: the active window, or a
// window of ours inside a host window that was shown with activation (it
// takes the focus, the host keeps the activation). A minimized window and
// the windows it owns are not on the screen until it is restored. The
// pointer takes the shape of the window under it at each pointer update.
//
// As on the real systems, a window that appears or goes away under a
// resting pointer gets the pointer without it moving: the window now under
// it is sent a pointer move (and the one it left its leave report).
//
// When the run loop waits with no timer running and nothing scheduled, the
// backend reports Shutdown: nothing could ever happen any more.
//
// The pieces, one job each: the clock and its timeline (clock.h), the
// window table with its stacking and activation rules (windows.h), the
// pointer and keyboard routing (input.h), the surfaces and snapshots
// (presenter.h). This class only passes the contract's calls on to them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/backends/headless/clock.h"
#include "ui/backends/headless/input.h"
#include "ui/backends/headless/presenter.h"
#include "ui/backends/headless/windows.h"

namespace ui::headless {

struct Config {
    Size screen{1920, 1080};
    int dpi = 96;
    std::optional<Point> pointer;  // default: the screen's centre
    std::string command_line = "ombrivel-sim";
    std::string program_path = "ombrivel-sim";
    TWindowState start_state = wsNormal;  // how the process is asked to show its main window
};

struct ReportedError {
    std::string caption;
    std::string text;
};

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(Config config);
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // --- input, scheduled at virtual times (ms on this backend's clock) ---
    void MovePointer(TimeMs at, Point to);
    void PressButton(TimeMs at, MouseButton button);
    void ReleaseButton(TimeMs at, MouseButton button);
    // A key press; `shift` is the state of the modifier keys while it is pressed.
    void PressKey(TimeMs at, int key, ShiftState shift = {});
    // The run loop is blocked for `duration`: the clock jumps ahead.
    void Busy(TimeMs at, TimeMs duration);
    // The process is ended from outside.
    void Stop(TimeMs at);
    // The user clicks the taskbar button of a minimized window of ours: it
    // shows again, with the windows it owns, and becomes the active window.
    void RestoreFromTaskbar(TimeMs at);
    // Runs `action` once everything before `at` has been handled (a snapshot, say).
    void At(TimeMs at, std::function<void()> action);

    void SetCommandLine(std::string command_line) { config_.command_line = std::move(command_line); }

    // A window of another program (a preview host), shown at `bounds`.
    WindowHandle CreateHostWindow(const Rect& bounds);
    void DestroyHostWindow(TimeMs at, WindowHandle host);

    // --- what can be seen ---
    // The whole screen, windows in stacking order.
    Bitmap Snapshot() const { return presenter_.Snapshot(); }
    // One window with its children.
    Bitmap SnapshotWindow(WindowHandle window) const { return presenter_.SnapshotWindow(window); }
    const std::vector<ReportedError>& Errors() const { return errors_; }
    Point Pointer() const { return input_.Pointer(); }
    bool Exists(WindowHandle window) const { return windows_.Find(window) != nullptr; }
    bool IsVisible(WindowHandle window) const { return windows_.IsVisible(window); }
    // Whether the pointer shows now: the shape of the window it was over at
    // its last update.
    bool PointerShown() const { return input_.PointerShown(); }
    WindowHandle ActiveWindow() const { return windows_.Active(); }
    WindowHandle ParentOf(WindowHandle window) const { return windows_.ParentOf(window); }
    Rect ScreenRect(WindowHandle window) const { return windows_.ScreenRect(window); }
    // Visible top-level windows, bottom first.
    std::vector<WindowHandle> VisibleStack() const { return windows_.VisibleStack(); }

    // --- Backend ---
    WindowHandle create_window(const NativeWindowParams& params) override { return windows_.Create(params); }
    void destroy_window(WindowHandle window) override;
    void set_window_bounds(WindowHandle window, const Rect& bounds) override { windows_.SetBounds(window, bounds); }
    void show_window(WindowHandle window, bool activate) override;
    void show_window_state(WindowHandle window, TWindowState state) override;
    void hide_window(WindowHandle window) override;
    void activate_window(WindowHandle window) override { windows_.Activate(window); }
    bool set_parent(WindowHandle window, WindowHandle parent) override;
    bool get_window_rect(WindowHandle window, Rect& rect) override;
    Point cursor_pos() override { return input_.Pointer(); }
    void set_pointer_hidden(WindowHandle window, bool hidden) override;
    void track_pointer_leave(WindowHandle window) override;
    void capture_pointer(WindowHandle window) override { input_.Capture(window); }
    void release_pointer() override { input_.Release(); }
    void present(WindowHandle window, const Bitmap& frame, const Rect& area) override;
    Size screen_size() override { return config_.screen; }
    int density(WindowHandle) override { return config_.dpi; }
    TColor system_color(int index) override;
    TimeMs now() override { return clock_.Now(); }
    TWindowState requested_window_state() override { return config_.start_state; }
    void wait_events(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out) override;
    void report_error(const std::string& caption, const std::string& text) override;
    std::string command_line() override { return config_.command_line; }
    std::string program_path() override { return config_.program_path; }

private:
    Config config_;
    VirtualClock clock_;
    WindowTable windows_;
    InputRouter input_;
    FramePresenter presenter_;
    std::vector<ReportedError> errors_;
};

}  // namespace ui::headless
