#include "wordmark.h"

#include <algorithm>
#include <limits>
#include <string>

namespace picgen {

base::Result<Wordmark> Wordmark::layout(std::string_view text, double pen_width, double letter_spacing) {
    Wordmark mark;
    mark.pen_width_ = pen_width;
    double pen_x = 0.0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto glyph = glyph_for(text[i], pen_width);
        if (!glyph) return base::make_error(std::string("no glyph for letter '") + text[i] + "'");
        for (Stroke s : glyph->strokes) {
            s.from = s.from + Vec2{pen_x, 0.0};
            s.to = s.to + Vec2{pen_x, 0.0};
            mark.strokes_.push_back({s, pen_x, pen_x + glyph->ink_width});
        }
        mark.width_ = pen_x + glyph->ink_width;
        pen_x += glyph->ink_width + letter_spacing + glyph->tracking;
    }
    return mark;
}

double Wordmark::signed_distance(Vec2 p) const {
    double best = std::numeric_limits<double>::max();
    const double half = pen_width_ / 2.0;
    for (const Placed& placed : strokes_) {
        // Skip letters whose ink box is farther to the side than the best
        // distance so far; they cannot come closer (the box is padded by a pen).
        const double reach = std::max(best, 0.0) + pen_width_;
        if (p.x < placed.left - reach || p.x > placed.right + reach) continue;
        best = std::min(best, placed.stroke.distance(p) - half * placed.stroke.pen_scale);
    }
    return best;
}

}  // namespace picgen
