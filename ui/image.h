// A picture control. The picture is drawn at its natural size from the
// control's top-left corner, or centred in the control, or stretched to the
// control's size by nearest-pixel sampling; always clipped to the control.
// Pictures with alpha are blended over what lies beneath.
//
// A stretched picture is sampled straight into the window's frame, only for
// the area being drawn; the window keeps its frame, so drawing it again
// unchanged is a copy, and a slide change costs one pass over the screen.
#pragma once

#include <memory>

#include "png/png_decoder.h"
#include "ui/control.h"

namespace ui {

class Image : public Control {
public:
    Image(Form& form, std::string name);

    void SetPicture(png::Image picture);
    const png::Image& Picture() const { return picture_; }
    bool HasPicture() const { return picture_.width > 0 && picture_.height > 0; }

    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    bool Center() const { return center_; }
    void SetCenter(bool value);

    void Paint(Bitmap& frame, const Rect& clip) const override;
    Rect OpaqueRect() const override;

private:
    // Where the picture's top-left corner lies (form coordinates) when not stretched.
    Point PictureOrigin() const;

    png::Image picture_;
    bool stretch_ = false;
    bool center_ = false;
};

}  // namespace ui
