// A windowless control on a form: bounds in the form's client coordinates,
// visibility, and pointer enter/leave events. Controls are drawn in creation
// order; showing, hiding or moving one only marks the area to repaint, and
// the form repaints once after the running handler has returned.
#pragma once

#include "ui/bitmap.h"
#include "ui/geometry.h"
#include "ui/object.h"

namespace ui {

class Form;

class Control : public Object {
public:
    Control(Form& form, std::string name);

    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    Rect BoundsRect() const { return bounds_; }
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    void SetBounds(int left, int top, int width, int height);
    // alClient: the control takes its window's whole client area now and
    // again each time the window changes size.
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    bool BindEvent(std::string_view event, const AnyHandler& handler) override;

    // Pictures and labels take the pointer while the left button is held
    // after a press over them.
    virtual bool TakesPointerOnPress() const { return true; }

    // Draws the part of the control that lies in `clip` (form coordinates;
    // already inside the control) onto `frame`, over what is there.
    virtual void Paint(Bitmap& frame, const Rect& clip) const = 0;
    // The part of the control that its painting covers completely.
    virtual Rect OpaqueRect() const { return {}; }

protected:
    Form& form() const { return form_; }
    // The area the control paints changed (a new picture, for instance).
    void Invalidate();
    virtual void BoundsChanged() {}
    virtual void VisibilityChanged() {}

private:
    void ApplyBounds(const Rect& bounds);

    Form& form_;
    Rect bounds_;
    bool visible_ = true;
    TAlign align_ = alNone;
};

}  // namespace ui
