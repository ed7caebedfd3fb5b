// A line of stroke-drawn letters laid out with their spacing, queried as a
// distance field.
#pragma once

#include <string_view>
#include <vector>

#include "base/result.h"
#include "glyphs.h"
#include "math2d.h"

namespace picgen {

class Wordmark {
public:
    // Fails if a letter has no glyph.
    static base::Result<Wordmark> layout(std::string_view text, double pen_width, double letter_spacing);

    // Ink extent in x-height units; the baseline is y = 0.
    double width() const { return width_; }
    double height() const { return kAscender; }

    // Signed distance to the ink (negative inside), in x-height units.
    double signed_distance(Vec2 p) const;

private:
    struct Placed {
        Stroke stroke;
        double left = 0.0;
        double right = 0.0;
    };
    std::vector<Placed> strokes_;
    double pen_width_ = 0.0;
    double width_ = 0.0;
};

}  // namespace picgen
