/*
 * Keeps a control's picture and works out how it lies in the control. Paint and OpaqueRect must
 * agree on that, because the form skips everything beneath an area reported as opaque.
 */
#include "ui/image.h"

#include "ui/painter.h"

namespace ui {

Image::Image(Form& form, std::string name) : Control(form, std::move(name)) {}

void Image::SetPicture(png::Image picture) {
    picture_ = std::move(picture);
    Invalidate();
}

void Image::SetStretch(bool value) {
    if (value == stretch_) return;
    stretch_ = value;
    Invalidate();
}

void Image::SetCenter(bool value) {
    if (value == center_) return;
    center_ = value;
    Invalidate();
}

// Centring truncates toward zero, so a picture one pixel wider than its
// control loses its extra column on the right.
Point Image::PictureOrigin() const {
    if (!center_) return {Left(), Top()};
    // The difference can be negative: a picture 103 wide in a control 100 wide gives -3 / 2 = -1,
    // so one column is lost on the left and two on the right.
    return {Left() + (Width() - static_cast<int>(picture_.width)) / 2,
            Top() + (Height() - static_cast<int>(picture_.height)) / 2};
}

void Image::Paint(Bitmap& frame, const Rect& clip) const {
    if (!HasPicture() || Width() <= 0 || Height() <= 0) return;
    const Rect area = clip.Intersect(BoundsRect());
    if (stretch_) DrawStretched(frame, picture_, BoundsRect(), area);
    else DrawPicture(frame, picture_, PictureOrigin(), area);
}

Rect Image::OpaqueRect() const {
    // Blended pixels need what lies beneath them, so a picture with alpha claims no area.
    if (!HasPicture() || picture_.has_alpha()) return {};
    if (stretch_) return BoundsRect();
    const Point o = PictureOrigin();
    return Rect::XYWH(o.x, o.y, static_cast<int>(picture_.width), static_cast<int>(picture_.height))
        .Intersect(BoundsRect());
}

}  // namespace ui
