// The platform contract: everything the framework asks of a window system.
//
// The framework core (Application, Form, controls, timers, layout loading,
// painting, pointer tracking) knows nothing of Win32 or X11. It talks to the
// platform only through this interface, and each backend folder under
// ui/backends/ implements it once:
//
//   headless/  a virtual screen, pointer, keyboard and clock for tests and
//              the scenario runner; time moves only when it is told to
//   x11/       real windows through Xlib
//   wayland/   real windows as subsurfaces of one surface on a compositor
//   win32/     real windows through the Win32 API
//
// The contract, in short:
//   * The core owns all program state and decides everything the program
//     does; a backend only creates native windows, puts frames on the
//     screen, reports input as NativeEvents and tells the time.
//   * The core never blocks except in wait_events, which returns as soon as
//     at least one event is there or the deadline has come. Whatever a
//     backend must wait for before it can answer (the screen's size and
//     scale) it waits for while it opens, before the core has it; its
//     getters only read. A backend never calls back into the core: it
//     hands events out of wait_events, and the core dispatches them one at
//     a time.
//   * Positions in events are in the client coordinates of the event's
//     window; everything else is in screen coordinates of device pixels.
//   * Keys are reported with the Windows virtual key numbers of ui/keys.h.
//   * Nothing here throws. A request about a window that does not exist
//     (a foreign handle from the command line, say) fails by its return
//     value and changes nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/bitmap.h"
#include "ui/geometry.h"
#include "ui/types.h"

namespace ui {

enum class EventKind {
    PointerMove,   // the pointer moved over `window` (or anywhere, while it holds the capture) to `position`
    PointerLeave,  // the pointer left `window` after track_pointer_leave asked for a report (one report per request)
    ButtonDown,    // `button` pressed at `position` over `window`
    ButtonUp,      // `button` released
    KeyDown,       // `key` pressed (auto-repeat included) while `window` had the keyboard focus
    Activated,     // the user made `window` the active window (by a click, say)
    Expose,        // `area` of `window` must be put on the screen again from the kept frame
    Destroyed,     // `window` was destroyed from outside (its parent host went away)
    StateChanged,  // `window` was maximized, minimized or restored (after show_window_state, or
                   // by the user): its `state`, and in `area` its bounds now (as set_window_bounds
                   // takes them; left as they were while minimized)
    Shutdown,      // the process is asked to end from outside; the run loop stops
};

struct NativeEvent {
    EventKind kind = EventKind::PointerMove;
    WindowHandle window = 0;
    Point position;
    MouseButton button = MouseButton::Left;
    int key = 0;
    ShiftState shift;
    Rect area;
    TWindowState state = wsNormal;
};

inline NativeEvent MakeEvent(EventKind kind, WindowHandle window = 0) {
    NativeEvent e;
    e.kind = kind;
    e.window = window;
    return e;
}

struct NativeWindowParams {
    Rect bounds;             // screen position and size of the client area
    WindowHandle owner = 0;  // stays above this window (0: none)
    bool taskbar_button = false;
    std::string caption;
    TColor background = clBlack;
};

class Backend {
public:
    virtual ~Backend() = default;

    // --- native windows (all created hidden, borderless) ---
    virtual WindowHandle create_window(const NativeWindowParams& params) = 0;
    virtual void destroy_window(WindowHandle window) = 0;
    // Position relative to the parent's client area for a child window,
    // screen position otherwise.
    virtual void set_window_bounds(WindowHandle window, const Rect& bounds) = 0;
    // With `activate`, a top-level window becomes the active window; a window
    // placed inside another program's window (set_parent) takes the keyboard
    // focus instead, leaving the activation to that program's window.
    virtual void show_window(WindowHandle window, bool activate) = 0;
    // Shows `window` maximized (filling its monitor, or its parent's client
    // area; activated) or minimized (as an icon, not activated; the windows
    // it owns hide with it until it is restored). A change of state is
    // reported by a StateChanged event with the bounds it gave; wsNormal
    // restores the window and activates it.
    virtual void show_window_state(WindowHandle window, TWindowState state) = 0;
    virtual void hide_window(WindowHandle window) = 0;
    virtual void activate_window(WindowHandle window) = 0;
    // Makes `parent` (any window, also another program's) the parent of our
    // `window`. False when `parent` names no window.
    virtual bool set_parent(WindowHandle window, WindowHandle parent) = 0;
    // The screen rectangle of any window. False when `window` names no window.
    virtual bool get_window_rect(WindowHandle window, Rect& rect) = 0;

    // --- pointer ---
    virtual Point cursor_pos() = 0;
    virtual void set_pointer_hidden(WindowHandle window, bool hidden) = 0;
    virtual void track_pointer_leave(WindowHandle window) = 0;
    virtual void capture_pointer(WindowHandle window) = 0;
    virtual void release_pointer() = 0;

    // --- drawing: put `area` of `frame` (the window's whole client area) on the screen ---
    virtual void present(WindowHandle window, const Bitmap& frame, const Rect& area) = 0;

    // --- system ---
    // The screen the program covers, in device pixels: the primary monitor
    // (Win32, X11), the window a screensaver daemon handed over, the
    // Wayland output; screen coordinates start at its top-left corner.
    virtual Size screen_size() = 0;
    virtual int density(WindowHandle window) = 0;  // dots per inch of the window's monitor
    virtual TColor system_color(int index) = 0;    // e.g. kSystemColorBtnFace
    virtual TimeMs now() = 0;
    // How the process was asked to show its main window when it was started
    // (the show command a shortcut or `start /max` passes on Windows); wsNormal
    // when nothing was asked.
    virtual TWindowState requested_window_state() = 0;
    // Blocks until at least one event is appended to `out` or `deadline` (on
    // the now() clock) has come. No deadline: wait for an event.
    virtual void wait_events(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out) = 0;
    // Shows an error to the user (a message box with the error icon).
    virtual void report_error(const std::string& caption, const std::string& text) = 0;
    // The process's command line as one string (program name first), and
    // the program's file path.
    virtual std::string command_line() = 0;
    virtual std::string program_path() = 0;
};

}  // namespace ui
