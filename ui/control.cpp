/*
 * Turns changes of a control's bounds or visibility into areas for the form to repaint; nothing is
 * drawn here. Every bounds setter ends in ApplyBounds, which compares, marks and notifies.
 */
#include "ui/control.h"

#include "ui/form.h"

namespace ui {

Control::Control(Form& form, std::string name) : Object(std::move(name)), form_(form) {}

void Control::SetLeft(int value) { ApplyBounds(bounds_.Offset(value - bounds_.left, 0)); }
void Control::SetTop(int value) { ApplyBounds(bounds_.Offset(0, value - bounds_.top)); }
void Control::SetWidth(int value) { ApplyBounds({bounds_.left, bounds_.top, bounds_.left + value, bounds_.bottom}); }
void Control::SetHeight(int value) { ApplyBounds({bounds_.left, bounds_.top, bounds_.right, bounds_.top + value}); }
void Control::SetBounds(int left, int top, int width, int height) { ApplyBounds(Rect::XYWH(left, top, width, height)); }

void Control::SetAlign(TAlign align) {
    align_ = align;
    if (align_ == alClient) SetBounds(0, 0, form_.ClientWidth(), form_.ClientHeight());
}

// The observer is told before the comparison, so it hears of unchanged sets too and still sees the
// old bounds. A visible control marks its old and its new area; without the first, a move would
// leave its former picture behind.
void Control::ApplyBounds(const Rect& bounds) {
    form_.NoteControlChanged(*this);
    if (bounds == bounds_) return;
    if (visible_) form_.InvalidateRect(bounds_);
    bounds_ = bounds;
    if (visible_) form_.InvalidateRect(bounds_);
    BoundsChanged();
}

void Control::SetVisible(bool value) {
    form_.NoteControlChanged(*this);
    if (value == visible_) return;
    visible_ = value;
    // Marked directly, because Invalidate() skips hidden controls and hiding needs the area
    // repainted too.
    form_.InvalidateRect(bounds_);
    VisibilityChanged();
}

bool Control::BindEvent(std::string_view event, const AnyHandler& handler) {
    return BindIf(event, "OnMouseEnter", handler, OnMouseEnter) || BindIf(event, "OnMouseLeave", handler, OnMouseLeave);
}

void Control::Invalidate() {
    if (visible_) form_.InvalidateRect(bounds_);
}

}  // namespace ui
