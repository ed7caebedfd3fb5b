/*
 * Turns a form's pointer messages into enter and leave calls on its controls and capture requests
 * to the backend. ButtonDown sets captured_, which Move prefers while the left button is held and
 * ButtonUp clears. Both stored_ and captured_ are plain pointers to controls the form holds, so
 * Forget must run before a control is destroyed.
 */
#include "ui/pointer_tracker.h"

#include "ui/application.h"
#include "ui/backend.h"
#include "ui/control.h"
#include "ui/form.h"

namespace ui {
namespace {

void Tell(const TNotifyEvent& handler, Control* control) {
    if (handler) handler(control);
}

}  // namespace

Control* PointerTracker::ControlAt(Point position) const {
    const auto& controls = form_.Controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if ((*it)->Visible() && (*it)->BoundsRect().Contains(position)) return it->get();
    return nullptr;
}

void PointerTracker::Leave() {
    if (stored_) Tell(stored_->OnMouseLeave, stored_);
}

void PointerTracker::Move(Point position, bool left_held) {
    Control* found = (left_held && captured_) ? captured_ : ControlAt(position);
    // Tells the bare window apart from nothing stored, since stored_ is null in both cases.
    const bool found_window = found == nullptr;
    if (found != stored_ || found_window != stored_window_) {
        // Must come before stored_ changes, as Leave tells whichever control is stored.
        Leave();
        stored_ = found;
        stored_window_ = found_window;
        if (stored_) Tell(stored_->OnMouseEnter, stored_);
    }
    if (!inside_) {
        inside_ = true;
        form_.application().backend().track_pointer_leave(form_.Handle());
    }
}

void PointerTracker::LeftWindow() {
    Leave();
    stored_ = nullptr;
    stored_window_ = false;
    inside_ = false;
}

void PointerTracker::ButtonDown(MouseButton button, Point position) {
    if (button != MouseButton::Left) return;
    Control* control = ControlAt(position);
    if (control && control->TakesPointerOnPress()) {
        captured_ = control;
        form_.application().backend().capture_pointer(form_.Handle());
    }
}

void PointerTracker::ButtonUp(MouseButton button) {
    if (button != MouseButton::Left || !captured_) return;
    captured_ = nullptr;
    form_.application().backend().release_pointer();
}

// Calls no leave handler and does not release the backend's capture.
void PointerTracker::Forget(const Control& control) {
    if (stored_ == &control) stored_ = nullptr;
    if (captured_ == &control) captured_ = nullptr;
}

}  // namespace ui
