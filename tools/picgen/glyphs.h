// Stroke outlines of the letters of the wordmark, in a geometric, round-ended
// style: every letter is a few lines and circular arcs drawn with one pen.
//
// Units: the x-height is 1, the baseline is y = 0, x starts at the left edge
// of the letter's ink. Coordinates are stroke centrelines for a pen of the
// width passed in; the ink then fills exactly 0..1 (or 0..kAscender) in y.
#pragma once

#include <optional>
#include <vector>

#include "math2d.h"

namespace picgen {

inline constexpr double kAscender = 1.42;

struct Stroke {
    enum class Kind { Line, Arc };
    Kind kind = Kind::Line;
    Vec2 from;            // Line: start point; Arc: centre
    Vec2 to;              // Line: end point
    double radius = 0.0;  // Arc only
    double start = 0.0;   // Arc only, radians
    double sweep = 0.0;   // Arc only, radians counter-clockwise
    double pen_scale = 1.0;

    double distance(Vec2 p) const;
};

struct Glyph {
    std::vector<Stroke> strokes;
    double ink_width = 0.0;  // width of the ink from its left edge
    double tracking = 0.0;   // extra (or, if negative, less) space after this letter
};

// The glyph for a letter of "Ombrivel" (plus a few spares), or nothing.
std::optional<Glyph> glyph_for(char letter, double pen_width);

}  // namespace picgen
