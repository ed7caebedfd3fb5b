// Linear-light colours and the premultiplied colour-with-coverage used for
// layering shapes.
#pragma once

#include <cmath>
#include <cstdint>

#include "math2d.h"

namespace picgen {

// Display gamma the pictures are encoded for (and declare in their gAMA chunk).
inline constexpr double kDisplayGamma = 2.2;

struct Color {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

inline Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Color operator-(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Color operator*(Color a, double s) { return {a.r * s, a.g * s, a.b * s}; }
inline Color operator*(double s, Color a) { return a * s; }
inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Color& operator+=(Color& a, Color b) { return a = a + b; }
inline Color mix(Color a, Color b, double t) { return a + (b - a) * t; }
inline double luminance(Color c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }
inline Color grey(double v) { return {v, v, v}; }

// A colour written as 0xRRGGBB in display (gamma-encoded) terms, as a designer picks it.
inline Color hex(std::uint32_t rgb) {
    auto channel = [](std::uint32_t v) { return std::pow(static_cast<double>(v & 0xffu) / 255.0, kDisplayGamma); };
    return {channel(rgb >> 16), channel(rgb >> 8), channel(rgb)};
}

// Colour with coverage; `color` is already multiplied by `alpha`.
struct Premultiplied {
    Color color;
    double alpha = 0.0;
};

inline Premultiplied paint(Color c, double alpha) { return {c * alpha, alpha}; }
inline Premultiplied over(Premultiplied top, Premultiplied bottom) {
    return {top.color + bottom.color * (1.0 - top.alpha), top.alpha + bottom.alpha * (1.0 - top.alpha)};
}
inline Color over(Premultiplied top, Color bottom) { return top.color + bottom * (1.0 - top.alpha); }
inline Premultiplied operator+(Premultiplied a, Premultiplied b) { return {a.color + b.color, a.alpha + b.alpha}; }
inline Premultiplied operator*(Premultiplied a, double s) { return {a.color * s, a.alpha * s}; }

}  // namespace picgen
