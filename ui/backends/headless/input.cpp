/*
 * Routes pointer and key input to windows and keeps the pointer's position, the window last under
 * it, the capture and the left button's state. Move, Button and Key run from the clock's timeline
 * and append events for windows of ours; a host window under the pointer is remembered but gets
 * none. Changes to the windows themselves come in through PointerSurfaceChanged, which queues at
 * most one move at a time.
 */
#include "ui/backends/headless/input.h"

namespace ui::headless {

// --- the user's input ---

void InputRouter::Move(Point to, std::vector<NativeEvent>& out) {
    pointer_ = to;
    const WindowHandle target = Target();
    // The leave report goes out before the move to the new window. Clearing the flag makes it one
    // report for each request, and a window already destroyed is not found and gets none.
    if (under_pointer_ && under_pointer_ != target) {
        WindowRecord* left = windows_.Find(under_pointer_);
        if (left && left->tracking_leave) {
            left->tracking_leave = false;
            out.push_back(MakeEvent(EventKind::PointerLeave, under_pointer_));
        }
    }
    under_pointer_ = target;
    const WindowRecord* w = windows_.Find(target);
    pointer_shown_ = !(w && w->ours && w->pointer_hidden);
    if (!w || !w->ours) return;
    out.push_back(PointerEvent(EventKind::PointerMove, target));
}

void InputRouter::Button(MouseButton button, bool down, std::vector<NativeEvent>& out) {
    // Updated before the event is built, so a left press carries Left in its shift state and the
    // release does not. It is tracked even when no window of ours is hit.
    if (button == MouseButton::Left) left_down_ = down;
    const WindowHandle target = Target();
    const WindowRecord* w = windows_.Find(target);
    if (!w || !w->ours) return;
    if (down && button == MouseButton::Left) windows_.Clicked(target, out);
    NativeEvent e = PointerEvent(down ? EventKind::ButtonDown : EventKind::ButtonUp, target);
    e.button = button;
    out.push_back(e);
}

void InputRouter::Key(int key, ShiftState shift, std::vector<NativeEvent>& out) {
    const WindowHandle focus = windows_.Focus();
    if (!focus || !windows_.Find(focus)) return;  // no window has the keyboard
    NativeEvent e = MakeEvent(EventKind::KeyDown, focus);
    e.key = key;
    e.shift = shift;
    e.shift.bits |= ButtonState().bits;
    out.push_back(e);
}

// --- the backend contract's pointer requests ---

void InputRouter::SetPointerHidden(WindowHandle window, bool hidden) {
    if (WindowRecord* w = windows_.Find(window)) w->pointer_hidden = hidden;
}

void InputRouter::TrackLeave(WindowHandle window) {
    if (WindowRecord* w = windows_.Find(window)) w->tracking_leave = true;
}

void InputRouter::PointerSurfaceChanged() {
    if (surface_move_pending_ || windows_.WindowAt(pointer_) == under_pointer_) return;
    surface_move_pending_ = true;
    clock_.Schedule(clock_.Now(), [this](std::vector<NativeEvent>& out) {
        surface_move_pending_ = false;
        // Checked again because windows or pointer may have changed since this was queued: a
        // window shown and hidden again before the wait causes no move.
        if (windows_.WindowAt(pointer_) != under_pointer_) Move(pointer_, out);
    });
}

void InputRouter::WindowGone(WindowHandle window) {
    if (capture_ == window) capture_ = 0;
    if (under_pointer_ == window) under_pointer_ = 0;
    PointerSurfaceChanged();
}

// --- inside ---

WindowHandle InputRouter::Target() const {
    return capture_ && windows_.Find(capture_) ? capture_ : windows_.WindowAt(pointer_);
}

NativeEvent InputRouter::PointerEvent(EventKind kind, WindowHandle target) const {
    const Rect r = windows_.ScreenRect(target);
    NativeEvent e = MakeEvent(kind, target);
    // With the pointer at 390, 300 and the window's corner at 400, 250, the position is -10, 50; a
    // captured pointer can lie outside its window like this.
    e.position = {pointer_.x - r.left, pointer_.y - r.top};
    e.shift = ButtonState();
    return e;
}

ShiftState InputRouter::ButtonState() const {
    ShiftState s;
    if (left_down_) s.bits |= ShiftState::Left;
    return s;
}

}  // namespace ui::headless
