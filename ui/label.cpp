#include "ui/label.h"

#include <cmath>
#include <cstdlib>

namespace ui {

Label::Label(Form& form, std::string name) : Control(form, std::move(name)) {}

void Label::SetCaption(const std::string& caption) {
    caption_ = caption;
    AutoSize();
}

void Label::SetFontHeight(int height) {
    font_height_ = height;
    AutoSize();
}

void Label::AutoSize() {
    const Size extent = TextExtent(caption_, font_height_);
    SetBounds(Left(), Top(), extent.width, extent.height);
}

// Metrics of a plain sans-serif face: a blank is 0.3125 em wide, other
// characters 0.55 em on average, a line 1.207 em high. At 11 pixels that
// gives the familiar 3 x 13 of an empty label.
Size Label::TextExtent(const std::string& caption, int font_height) {
    const double em = std::abs(font_height);
    const std::string text = caption.empty() ? std::string(" ") : caption;
    double width = 0;
    for (char c : text) width += c == ' ' ? std::lround(em * 0.3125) : std::lround(em * 0.55);
    return {static_cast<int>(width), static_cast<int>(std::lround(em * 1.207))};
}

}  // namespace ui
