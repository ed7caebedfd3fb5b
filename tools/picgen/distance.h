// Distances to simple shapes, the building blocks of every outline drawn.
// Signed distances are negative inside.
#pragma once

#include <cmath>

#include "math2d.h"

namespace picgen {

inline double signed_distance_circle(Vec2 p, Vec2 center, double radius) { return length(p - center) - radius; }

inline double distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double len2 = dot(ab, ab);
    const double t = len2 > 0.0 ? clamp01(dot(p - a, ab) / len2) : 0.0;
    return length(p - (a + ab * t));
}

// Distance to the arc of a circle that starts at angle `start` and turns
// counter-clockwise by `sweep` radians (sweep in (0, 2*pi]).
inline double distance_to_arc(Vec2 p, Vec2 center, double radius, double start, double sweep) {
    const Vec2 d = p - center;
    double angle = std::atan2(d.y, d.x) - start;
    angle -= 2.0 * kPi * std::floor(angle / (2.0 * kPi));
    if (angle <= sweep) return std::abs(length(d) - radius);
    const Vec2 a = center + Vec2{std::cos(start), std::sin(start)} * radius;
    const Vec2 b = center + Vec2{std::cos(start + sweep), std::sin(start + sweep)} * radius;
    return std::min(length(p - a), length(p - b));
}

// Smooth union of two signed distances (blends corners over `k`).
inline double smooth_union(double a, double b, double k) {
    const double h = clamp01(0.5 + 0.5 * (b - a) / k);
    return mix(b, a, h) - k * h * (1.0 - h);
}

}  // namespace picgen
