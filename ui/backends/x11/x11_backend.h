// The X11 backend: the framework's windows as override-redirect X windows
// on the default screen, frames through MIT-SHM (or XPutImage), input from
// the X event stream.
//
// Screen coordinates here start at the top-left corner of the primary
// monitor, as they do where the framework comes from: a window the core
// places at 0, 0 with the screen's size covers exactly the primary
// monitor, wherever RandR puts that monitor on the root window. Window
// handles are XIDs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "ui/backend.h"
#include "ui/backends/x11/blank_cursor.h"
#include "ui/backends/x11/display_connection.h"
#include "ui/backends/x11/event_translator.h"
#include "ui/backends/x11/frame_presenter.h"
#include "ui/backends/x11/window_registry.h"

namespace ui::x11 {

class X11Backend final : public Backend {
public:
    // `arguments` is the process's argv (program path first). `display_name`
    // empty: the DISPLAY variable. Fails when no server answers there.
    static base::Result<std::unique_ptr<X11Backend>> Open(std::vector<std::string> arguments,
                                                          const std::string& display_name = {});
    ~X11Backend() override;

    WindowHandle create_window(const NativeWindowParams& params) override;
    void destroy_window(WindowHandle window) override;
    void set_window_bounds(WindowHandle window, const Rect& bounds) override;
    void show_window(WindowHandle window, bool activate) override;
    void show_window_state(WindowHandle window, TWindowState state) override;
    void hide_window(WindowHandle window) override;
    void activate_window(WindowHandle window) override;
    bool set_parent(WindowHandle window, WindowHandle parent) override;
    bool get_window_rect(WindowHandle window, Rect& rect) override;

    Point cursor_pos() override;
    void set_pointer_hidden(WindowHandle window, bool hidden) override;
    void track_pointer_leave(WindowHandle window) override;
    void capture_pointer(WindowHandle window) override;
    void release_pointer() override;

    void present(WindowHandle window, const Bitmap& frame, const Rect& area) override;

    Size screen_size() override;
    int density(WindowHandle window) override;
    TColor system_color(int index) override;
    TimeMs now() override;
    TWindowState requested_window_state() override { return wsNormal; }  // X has no such request
    void wait_events(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out) override;
    void report_error(const std::string& caption, const std::string& text) override;
    std::string command_line() override;
    std::string program_path() override;

    // --- for tests and diagnostics ---
    Display* display() const { return connection_->display(); }
    bool UsesSharedMemory() const { return presenter_.UsesSharedMemory(); }
    bool HasKeyboardGrab() const { return keyboard_grabbed_; }

private:
    X11Backend(std::unique_ptr<DisplayConnection> connection, std::vector<std::string> arguments);

    // A live window of ours; null for anything else (and after the server went away).
    WindowRecord* Ours(WindowHandle window);
    Rect ToRoot(const WindowRecord& record, const Rect& bounds) const;
    void RaiseWithOwnedWindows(WindowHandle window);
    void TakeActivation(WindowHandle window);
    void FocusEmbedded(WindowHandle window);
    void DropActivation(WindowHandle window);
    // Moves X events into `out` until one means something; true then.
    bool TranslateQueued(std::vector<NativeEvent>& out);
    void Handle(const XEvent& event, std::vector<NativeEvent>& out);

    std::unique_ptr<DisplayConnection> connection_;
    std::vector<std::string> arguments_;
    Rect primary_;  // the primary monitor on the root window: the origin of screen coordinates
    int dpi_;
    FramePresenter presenter_;
    BlankCursor blank_cursor_;
    WindowRegistry windows_;
    EventTranslator translator_;
    std::vector<NativeEvent> own_events_;  // raised here rather than by the server
    WindowHandle active_ = 0;  // the window with the keyboard focus
    bool keyboard_grabbed_ = false;
};

}  // namespace ui::x11
