// The framework's backend on the Win32 API: real windows, input as window
// messages, frames put on the screen with SetDIBitsToDevice.
//
// The window procedure never calls into the framework: it turns messages
// into NativeEvents and queues them here, and wait_events hands them out.
// Messages that Windows sends while one of our calls runs (WM_ACTIVATE
// during ShowWindow, say) are queued the same way and come out of the next
// wait_events.
#pragma once

#include <unordered_map>
#include <vector>

#include <windows.h>

#include "ui/backend.h"
#include "ui/backends/win32/clock.h"
#include "ui/backends/win32/density.h"
#include "ui/backends/win32/window_class.h"

namespace ui::win32 {

class Win32Backend final : public Backend {
public:
    explicit Win32Backend(HINSTANCE instance);
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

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
    TWindowState requested_window_state() override;
    void wait_events(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out) override;
    void report_error(const std::string& caption, const std::string& text) override;
    std::string command_line() override;
    std::string program_path() override;

private:
    struct WindowState {
        bool pointer_hidden = false;
        bool shown = false;             // as the framework last asked
        TWindowState state = wsNormal;  // as last reported to the framework
    };

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void Queue(EventKind kind, HWND window);
    // WM_SIZE: a change of state (maximized, minimized, restored) goes to the framework.
    void NoteSize(HWND window, WPARAM kind);
    // The windows `owner` owns (directly or not) hide with it while it is an
    // icon, and afterwards show again as the framework last asked.
    void FollowOwner(HWND owner, bool owner_shows);
    WindowState* StateOf(WindowHandle window);
    // Takes every queued message out of the thread's queue and dispatches it.
    void DispatchQueuedMessages();

    WindowClass class_;
    DisplayDensity density_;
    TickClock clock_;
    HCURSOR arrow_;
    std::unordered_map<HWND, WindowState> windows_;
    std::vector<NativeEvent> pending_;
    // Above zero while DestroyWindow runs on the framework's request: the
    // WM_DESTROY messages sent meanwhile (also to owned windows) are expected.
    int destroying_ = 0;
};

}  // namespace ui::win32
