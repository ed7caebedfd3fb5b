/*
 * Builds each letter from line and arc centrelines, inset by half the pen so that the inked stroke
 * meets the glyph's edges. Stroke::distance then measures how far a point is from one such
 * centreline.
 */
#include "glyphs.h"

#include "distance.h"

namespace picgen {

// The result is unsigned and ignores pen width and pen_scale; those have to be applied by whoever
// turns it into ink.
double Stroke::distance(Vec2 p) const {
    if (kind == Kind::Line) return distance_to_segment(p, from, to);
    return distance_to_arc(p, from, radius, start, sweep);
}

namespace {

Stroke line(Vec2 a, Vec2 b, double pen_scale = 1.0) { return {Stroke::Kind::Line, a, b, 0.0, 0.0, 0.0, pen_scale}; }

Stroke arc(Vec2 centre, double radius, double start_degrees, double sweep_degrees) {
    return {Stroke::Kind::Arc, centre, {}, radius, start_degrees * kPi / 180.0, sweep_degrees * kPi / 180.0, 1.0};
}

// Round letters sit a touch outside the baseline and x-height so they look as
// tall as the straight ones.
constexpr double kOvershoot = 0.018;

}  // namespace

std::optional<Glyph> glyph_for(char letter, double pen_width) {
    const double h = pen_width / 2.0;  // half the pen: centrelines sit this far inside the ink
    const double top = 1.0 - h;
    // For a pen of 0.165 this is 0.4355, so the ink runs from -0.018 to 1.018.
    const double bowl = 0.5 - h + kOvershoot;  // centreline radius of a full-height bowl
    switch (letter) {
    case 'O': {
        const double r = kAscender / 2.0 - h + kOvershoot * 1.4;
        return Glyph{{arc({h + r, kAscender / 2.0}, r, 0, 360)}, 2 * r + pen_width, -0.02};
    }
    case 'm': {
        // Both arches spring from the shared middle stem, so the stems stand 2 * r apart.
        const double r = 0.255;
        const double spring = top - r;
        return Glyph{
            {line({h, h}, {h, top}), arc({h + r, spring}, r, 0, 180), line({h + 2 * r, spring}, {h + 2 * r, h}),
             arc({h + 3 * r, spring}, r, 0, 180), line({h + 4 * r, spring}, {h + 4 * r, h})},
            4 * r + pen_width,
            0.0};
    }
    case 'b':
        return Glyph{
            {line({h, h}, {h, kAscender - h}), arc({h + bowl, 0.5}, bowl, 0, 360)}, 2 * bowl + pen_width, -0.03};
    case 'r': {
        const double r = 0.3;
        // The arc runs from 40 degrees round to 180, where it meets the stem. Its free end reaches
        // r * cos 40°, hence the 0.766 in the width.
        return Glyph{{line({h, h}, {h, top}), arc({h + r, top - r}, r, 40, 140)}, h + r + r * 0.766 + h, -0.04};
    }
    // The dot is a line of zero length, which distance_to_segment treats as a point, drawn with a
    // pen 1.2 times as wide.
    case 'i': return Glyph{{line({h, h}, {h, top}), line({h, 1.30}, {h, 1.30}, 1.2)}, pen_width, 0.0};
    case 'v': {
        const double w = 0.86;
        return Glyph{{line({h, top}, {w / 2, h}), line({w / 2, h}, {w - h, top})}, w, -0.03};
    }
    case 'e':
        // Stopping at 318 degrees leaves a 42 degree opening below the right end of the bar.
        return Glyph{
            {line({h, 0.5}, {h + 2 * bowl, 0.5}), arc({h + bowl, 0.5}, bowl, 0, 318)}, 2 * bowl + pen_width, 0.0};
    case 'l': return Glyph{{line({h, h}, {h, kAscender - h})}, pen_width, 0.0};
    default: return std::nullopt;
    }
}

}  // namespace picgen
