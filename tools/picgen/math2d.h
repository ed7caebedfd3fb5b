// Small 2-D vector and scalar helpers shared by every drawing routine.
#pragma once

#include <algorithm>
#include <cmath>

namespace picgen {

inline constexpr double kPi = 3.14159265358979323846;

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(double s, Vec2 a) { return {a.x * s, a.y * s}; }
inline double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double length(Vec2 a) { return std::sqrt(dot(a, a)); }
inline Vec2 rotated(Vec2 a, double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return {c * a.x - s * a.y, s * a.x + c * a.y};
}

inline double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
inline double mix(double a, double b, double t) { return a + (b - a) * t; }

// 0 below edge0, 1 above edge1, a smooth cubic in between (either order of edges).
inline double smoothstep(double edge0, double edge1, double x) {
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

inline double linstep(double edge0, double edge1, double x) { return clamp01((x - edge0) / (edge1 - edge0)); }

// Area of a pixel of width `pixel` covered by the inside (negative side) of a
// distance field, for a boundary that is straight at pixel scale.
inline double coverage(double signed_distance, double pixel) { return clamp01(0.5 - signed_distance / pixel); }

}  // namespace picgen
