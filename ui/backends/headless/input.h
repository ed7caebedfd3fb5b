// The headless pointer and keyboard: input from the timeline delivered as a
// real window system would. Pointer events go to the window under the
// pointer or the one holding the capture, keys to the window with the
// keyboard focus, and a click activates the window clicked.
//
// The pointer takes the shape of the window under it at each pointer
// update. A window that appears or goes away under a resting pointer gets
// the pointer without it moving: the window now under it is sent a pointer
// move, and the one it left its leave report.
#pragma once

#include <vector>

#include "ui/backend.h"
#include "ui/backends/headless/clock.h"
#include "ui/backends/headless/windows.h"

namespace ui::headless {

class InputRouter {
public:
    InputRouter(WindowTable& windows, VirtualClock& clock, Point pointer)
        : windows_(windows), clock_(clock), pointer_(pointer) {}
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    Point Pointer() const { return pointer_; }
    // Whether the pointer shows now: the shape of the window it was over at
    // its last update.
    bool PointerShown() const { return pointer_shown_; }

    // --- the user's input ---
    void Move(Point to, std::vector<NativeEvent>& out);
    void Button(MouseButton button, bool down, std::vector<NativeEvent>& out);
    // `shift` is the state of the modifier keys; the buttons held are added.
    void Key(int key, ShiftState shift, std::vector<NativeEvent>& out);

    // --- the backend contract's pointer requests ---
    void Capture(WindowHandle window) { capture_ = window; }
    void Release() { capture_ = 0; }
    void SetPointerHidden(WindowHandle window, bool hidden);
    void TrackLeave(WindowHandle window);

    // After windows were shown, hidden or destroyed: a move to the window
    // now under the pointer, scheduled for now.
    void PointerSurfaceChanged();
    // `window` is gone: it no longer holds the capture nor lies under the
    // pointer, and what lies there now gets the pointer.
    void WindowGone(WindowHandle window);

private:
    // The window holding the capture, else the one under the pointer.
    WindowHandle Target() const;
    // A pointer event of `kind` at the pointer, in `target`'s client coordinates.
    NativeEvent PointerEvent(EventKind kind, WindowHandle target) const;
    ShiftState ButtonState() const;

    WindowTable& windows_;
    VirtualClock& clock_;
    Point pointer_;
    bool pointer_shown_ = true;
    WindowHandle under_pointer_ = 0;
    WindowHandle capture_ = 0;
    bool left_down_ = false;
    bool surface_move_pending_ = false;
};

}  // namespace ui::headless
