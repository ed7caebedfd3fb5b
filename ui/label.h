// A text label. It sizes itself to its caption when loaded and whenever its
// caption or font changes, and is transparent: it draws nothing (the visual
// styles of every platform we run on make labels transparent).
#pragma once

#include <string>

#include "ui/control.h"

namespace ui {

class Label : public Control {
public:
    Label(Form& form, std::string name);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    int FontHeight() const { return font_height_; }
    void SetFontHeight(int height);

    void Paint(Bitmap&, const Rect&) const override {}

    // The extent of a caption in a font of the given height (negative: the
    // character height in pixels). An empty caption measures as one blank.
    static Size TextExtent(const std::string& caption, int font_height);

private:
    void AutoSize();

    std::string caption_;
    int font_height_ = -11;
};

}  // namespace ui
