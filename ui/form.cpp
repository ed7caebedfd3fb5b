/*
 * Keeps a window's state, owns its controls and timers, and paints the window from a frame held in
 * memory. Changes to controls, colour or size only widen dirty_, one rectangle that bounds the
 * marked areas; Repaint later composes that part of frame_ and presents it. Bounds set by the
 * program go through ApplyBounds to the backend, while those reported by the platform enter at
 * TakeBounds. CreateNativeWindow must run before Density and Show, which use handle_ without
 * testing it.
 */
#include "ui/form.h"

#include <cctype>
#include <new>
#include <string>

#include "ui/application.h"
#include "ui/keys.h"
#include "ui/painter.h"
#include "ui/screen.h"

namespace ui {

Form::Form(Application& app, std::string class_name)
    : Object(""), app_(app), class_name_(std::move(class_name)), pointer_(*this) {}

Form::~Form() {
    // Timers and controls go first, while the form's other members and its native window still
    // exist.
    timers_.clear();
    controls_.clear();
    if (handle_) app_.backend().destroy_window(handle_);
}

Screen& Form::screen() const { return app_.GetScreen(); }

bool Form::Active() const { return app_.ActiveForm() == this; }

std::string Form::ResourceName() const {
    std::string resource = class_name_;
    for (char& c : resource) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return resource;
}

Published Form::PublishedNames() {
    Published published;
    Publish(published);
    return published;
}

void Form::Loaded(bool visible_by_layout) {
    // Runs before the window is shown, so bounds or a window state set by the handler apply to its
    // first appearance.
    if (OnCreate) app_.Guarded([&] { OnCreate(this); });
    if (visible_by_layout) Show();
}

void Form::CreateNativeWindow() {
    NativeWindowParams params;
    params.bounds = bounds_;
    params.owner = app_.OwnerForNewWindow();
    params.taskbar_button = params.owner == 0 && app_.MainFormOnTaskBar();
    params.caption = caption_;
    handle_ = app_.backend().create_window(params);
}

int Form::Density() const { return app_.backend().density(handle_); }

Object& Form::Adopt(std::unique_ptr<Control> control) {
    controls_.push_back(std::move(control));
    return *controls_.back();
}

Object& Form::Adopt(std::unique_ptr<Timer> timer) {
    timers_.push_back(std::move(timer));
    return *timers_.back();
}

bool Form::BindEvent(std::string_view event, const AnyHandler& handler) {
    return BindIf(event, "OnCreate", handler, OnCreate) || BindIf(event, "OnClose", handler, OnClose) ||
           BindIf(event, "OnKeyDown", handler, OnKeyDown);
}

// --- bounds ---

void Form::SetLeft(int value) { ApplyBounds(bounds_.Offset(value - bounds_.left, 0)); }
void Form::SetTop(int value) { ApplyBounds(bounds_.Offset(0, value - bounds_.top)); }
void Form::SetWidth(int value) { ApplyBounds({bounds_.left, bounds_.top, bounds_.left + value, bounds_.bottom}); }
void Form::SetHeight(int value) { ApplyBounds({bounds_.left, bounds_.top, bounds_.right, bounds_.top + value}); }
void Form::SetBounds(int left, int top, int width, int height) { ApplyBounds(Rect::XYWH(left, top, width, height)); }

void Form::ApplyBounds(const Rect& bounds) {
    if (bounds == bounds_) return;
    TakeBounds(bounds);
    if (handle_) app_.backend().set_window_bounds(handle_, bounds_);
}

void Form::TakeBounds(const Rect& bounds) {
    const bool resized = bounds.Width() != bounds_.Width() || bounds.Height() != bounds_.Height();
    bounds_ = bounds;
    if (!resized) return;
    // bounds_ must already be the new rectangle here: InvalidateRect clips to it and ClientWidth
    // reads it. A pure move has returned above, since it leaves the frame's content as it was.
    InvalidateRect({0, 0, bounds_.Width(), bounds_.Height()});
    for (const auto& control : controls_)
        if (control->Align() == alClient) control->SetBounds(0, 0, ClientWidth(), ClientHeight());
}

void Form::HandleStateChanged(TWindowState state, const Rect& bounds) {
    window_state_ = state;
    // A minimized window keeps its last bounds, so its controls and frame are not resized.
    if (state != wsMinimized) TakeBounds(bounds);
}

// --- visibility ---

void Form::SetVisible(bool value) {
    if (value) Show();
    else Hide();
}

void Form::Show() {
    const bool was_visible = visible_;
    // Set before Repaint, which does nothing for a hidden form. A second Show marks nothing new
    // but still shows the window and, unless it is minimized, activates it.
    visible_ = true;
    if (!was_visible) InvalidateRect({0, 0, Width(), Height()});
    Repaint();  // the first frame is ready before the window maps
    if (window_state_ == wsNormal) app_.backend().show_window(handle_, true);
    else app_.backend().show_window_state(handle_, window_state_);
    if (window_state_ != wsMinimized) app_.SetActiveForm(this);
}

void Form::SetWindowState(TWindowState state) {
    if (state == window_state_) return;
    window_state_ = state;
    if (visible_) app_.backend().show_window_state(handle_, state);
}

void Form::Hide() {
    if (!visible_) return;
    visible_ = false;
    app_.backend().hide_window(handle_);
    app_.FormHidden(*this);
}

void Form::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    if (handle_) app_.backend().set_pointer_hidden(handle_, cursor == crNone);
}

void Form::SetColor(TColor color) {
    color_ = color;
    InvalidateRect({0, 0, Width(), Height()});
}

void Form::Close() {
    CloseAction action = caHide;
    // The handler can change action to caNone to keep the window open; any other value hides it
    // or, for the main form, ends the application without hiding.
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    if (this == app_.MainForm()) {
        app_.Terminate();
        return;
    }
    Hide();
}

// --- the platform's functions ---

bool Form::GetCursorPos(Point& P) const {
    P = app_.backend().cursor_pos();
    return true;
}

bool Form::GetWindowRect(WindowHandle hWnd, Rect& rect) const { return app_.backend().get_window_rect(hWnd, rect); }

WindowHandle Form::SetParent(WindowHandle child, WindowHandle new_parent) {
    Form* form = app_.FormOf(child);
    if (!form) return 0;
    if (!app_.backend().set_parent(child, new_parent)) {
        form->HandleDestroyed();  // nothing to show it in: as if the parent had gone
        return 0;
    }
    form->embedded_ = true;
    return 0;
}

std::string Form::ParamStr(int n) const { return app_.GetCommandLine().ParamStr(n); }

// The window was destroyed from outside (its parent host went away). The
// main window takes the application with it.
void Form::HandleDestroyed() {
    // Before a main form exists, losing any window ends the application too; afterwards the loss
    // of a secondary window changes nothing here.
    if (this == app_.MainForm() || !app_.MainForm()) app_.Terminate();
}

// --- input ---

// Tab without Alt and Ctrl moves the focus between controls and never
// reaches the handler; every other key does, modifiers on their own too.
void Form::HandleKeyDown(int key, ShiftState shift) {
    if (key == vk::Tab && !shift.Has(ShiftState::Alt) && !shift.Has(ShiftState::Ctrl)) return;
    Word k = static_cast<Word>(key);
    // k is a local copy, so a change the handler makes to the key goes no further.
    if (OnKeyDown) OnKeyDown(this, k, shift);
}

// --- painting ---

void Form::InvalidateRect(const Rect& rect) { dirty_ = dirty_.Union(rect.Intersect({0, 0, Width(), Height()})); }

void Form::NoteControlChanged(Control& control) {
    if (Observer* observer = app_.GetObserver()) observer->ControlChanged(control);
}

std::uint32_t Form::BackgroundPixel() const {
    TColor c = color_;
    // A top byte of FF marks a system colour whose index is the low byte. Otherwise red is the
    // lowest byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    if ((c & 0xFF000000u) == 0xFF000000u) c = app_.backend().system_color(static_cast<int>(c & 0xFF));
    return Rgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void Form::Repaint() {
    if (!visible_ || !handle_) return;
    if (frame_.width != Width() || frame_.height != Height()) {
        if (unpaintable_ == Size{Width(), Height()}) return;  // already reported
        try {
            frame_ = Bitmap::Uninitialized(std::max(Width(), 0), std::max(Height(), 0));  // composed whole below
        } catch (const std::bad_alloc&) {
            frame_ = Bitmap();
            dirty_ = {};
            // Recorded before the message is shown, so a repaint reached meanwhile returns early
            // instead of raising the message again.
            unpaintable_ = {Width(), Height()};
            app_.ShowException("Not enough memory to draw a window of " + std::to_string(Width()) + " x " +
                               std::to_string(Height()) + " pixels");
            return;
        }
        // A new frame holds no pixels to rely on, so all of it is composed, whatever was marked
        // before.
        dirty_ = frame_.Area();
    }
    const Rect area = dirty_.Intersect(frame_.Area());
    // Cleared before composing, so an area marked from here on stays for the next Repaint.
    dirty_ = {};
    if (area.Empty()) return;
    Compose(area);
    app_.backend().present(handle_, frame_, area);
}

// Paints `area` from the topmost control that covers all of it (or from the
// window's colour), so slides hidden under another slide cost nothing.
void Form::Compose(const Rect& area) {
    std::size_t first = 0;
    bool covered = false;
    // Searches from the top down; testing before the decrement ends the loop at 0 without wrapping
    // and copes with an empty list. With opaque full-size slides 0 and 1 under a transparent slide
    // 2, first becomes 1, so 1 and 2 are painted and 0 is skipped.
    for (std::size_t i = controls_.size(); i-- > 0;) {
        const Control& c = *controls_[i];
        if (c.Visible() && c.OpaqueRect().Covers(area)) {
            first = i;
            covered = true;
            break;
        }
    }
    if (!covered) FillRect(frame_, area, BackgroundPixel());
    for (std::size_t i = first; i < controls_.size(); ++i) {
        const Control& c = *controls_[i];
        const Rect clip = area.Intersect(c.BoundsRect());
        if (c.Visible() && !clip.Empty()) c.Paint(frame_, clip);
    }
}

void Form::Expose(const Rect& area) {
    if (!visible_) return;
    // With a frame of the right size, its kept pixels are presented again without composing. If
    // the size is out of date, the area is only marked and its pixels wait for the next Repaint.
    if (frame_.width != Width() || frame_.height != Height()) {
        InvalidateRect(area);
        return;
    }
    const Rect r = area.Intersect(frame_.Area());
    if (!r.Empty()) app_.backend().present(handle_, frame_, r);
}

}  // namespace ui
