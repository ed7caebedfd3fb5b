// The windows of the headless screen: ours and other programs' (preview
// hosts), their stacking order, and which window is active and which has
// the keyboard. Only records: nothing here draws or hears input.
//
//   * a window raised to the top takes the windows it owns along above it,
//     so an owned window always stands above its owner;
//   * a minimized window and the windows it owns are not on the screen
//     until it is restored;
//   * a window placed in another program's window leaves the stack of
//     top-level windows; shown with activation it takes the keyboard focus,
//     and the host's top-level window becomes the active one;
//   * a click on one of our top-level windows activates it.
#pragma once

#include <map>
#include <vector>

#include "ui/backend.h"

namespace ui::headless {

struct WindowRecord {
    bool ours = true;  // false: another program's window
    Rect bounds;       // relative to the parent's client area, or the screen
    bool visible = false;
    TWindowState state = wsNormal;
    bool taskbar_button = false;
    WindowHandle owner = 0;
    WindowHandle parent = 0;
    bool pointer_hidden = false;
    bool tracking_leave = false;  // a leave report was asked for
};

class WindowTable {
public:
    explicit WindowTable(Size screen) : screen_(screen) {}

    // --- windows made and gone ---
    // One of ours: hidden, on top of the stack.
    WindowHandle Create(const NativeWindowParams& params);
    // Another program's window, shown at `bounds` (on the screen, at the top).
    WindowHandle CreateHost(const Rect& bounds);
    void Destroy(WindowHandle window);
    // Another program's window goes away: the windows placed in it hide and
    // lose their parent (Destroyed appended for ours). False when `host`
    // names no window.
    bool DestroyHost(WindowHandle host, std::vector<NativeEvent>& out);

    // --- what the program asks for ---
    // Show, SetState, Hide and SetParent change nothing and answer false
    // when `window` names no window.
    bool Show(WindowHandle window, bool activate);
    // Minimized: off the screen as an icon, with the activation and the
    // keyboard given up by it and the windows it owns. Maximized: filling
    // its parent's client area, or the screen. The state is only recorded:
    // a window that is not minimized is to be shown next.
    bool SetState(WindowHandle window, TWindowState state);
    bool Hide(WindowHandle window);
    void Activate(WindowHandle window);
    // Also false when `parent` names no window or is `window` itself.
    bool SetParent(WindowHandle window, WindowHandle parent);
    void SetBounds(WindowHandle window, const Rect& bounds);
    // StateChanged with the state and bounds `window` has now, if it exists.
    void ReportState(WindowHandle window, std::vector<NativeEvent>& out) const;

    // --- what the user does ---
    // A click on the taskbar button of our first minimized window: it is
    // restored and activated (StateChanged and Activated appended). False
    // when no such window is minimized.
    bool RestoreFromTaskbar(std::vector<NativeEvent>& out);
    // A button press on our `window`: a top-level window that is not active
    // is raised and activated (Activated appended).
    void Clicked(WindowHandle window, std::vector<NativeEvent>& out);

    // --- what stands on the screen ---
    WindowRecord* Find(WindowHandle window);
    const WindowRecord* Find(WindowHandle window) const;
    WindowHandle Active() const { return active_; }
    WindowHandle Focus() const { return focus_; }  // the window with the keyboard
    WindowHandle ParentOf(WindowHandle window) const;
    Rect ScreenRect(WindowHandle window) const;
    // It, and every parent it lies in, shows; nothing it is owned by is minimized.
    bool IsVisible(WindowHandle window) const;
    std::vector<WindowHandle> VisibleStack() const;  // visible top-level windows, bottom first
    // The shown children of `window`, bottom first: a later window lies on top.
    std::vector<WindowHandle> VisibleChildren(WindowHandle window) const;
    // The innermost shown window at `p`; 0 for none.
    WindowHandle WindowAt(Point p) const;

private:
    WindowHandle Add(WindowRecord record);
    void Raise(WindowHandle window);
    // `window` is neither active nor has the keyboard any more.
    void Deactivate(WindowHandle window);
    // The window and the windows it owns give up the activation and the keyboard.
    void DropActivation(WindowHandle window);
    // Minimized, or owned (through any number of owners) by a minimized window.
    bool Iconified(WindowHandle window) const;
    WindowHandle TopLevelOf(WindowHandle window) const;
    WindowHandle ChildAt(WindowHandle window, Point p) const;

    Size screen_;
    std::map<WindowHandle, WindowRecord> windows_;
    std::vector<WindowHandle> stack_;  // top-level windows, bottom first
    WindowHandle next_handle_ = 0x10;
    WindowHandle active_ = 0;
    WindowHandle focus_ = 0;
};

}  // namespace ui::headless
