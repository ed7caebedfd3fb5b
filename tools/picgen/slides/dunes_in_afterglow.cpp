// Slide 4: sand dunes under the afterglow. The sun is down on the left;
// the gentle windward slopes still hold its warmth while every steep lee
// face has fallen into violet shadow. The evening star hangs above.
#include <array>
#include <cmath>

#include "noise.h"
#include "scenery.h"
#include "slides.h"

namespace picgen {
namespace {

constexpr double kHorizon = 0.43;
constexpr Vec2 kSunBelow{0.35, 0.40};
constexpr Vec2 kEveningStar{0.56, 0.80};
constexpr std::uint32_t kSeed = 0x4d0e;
constexpr int kDuneRows = 5;

// Where along a crest line a point is: each dune spans one unit of `u`,
// rising gently to its crest at kCrest and dropping steeply after it.
constexpr double kCrest = 0.72;

struct DuneRow {
    double base;
    double amplitude;
    double frequency;
    double depth;  // 0 far .. 1 near
    std::uint32_t seed;
};

std::array<DuneRow, kDuneRows> dune_rows() {
    std::array<DuneRow, kDuneRows> rows{};
    for (int i = 0; i < kDuneRows; ++i) {
        const double t = static_cast<double>(i) / (kDuneRows - 1);
        rows[i] = {kHorizon + 0.015 - 0.36 * std::pow(t, 1.1), 0.04 + 0.12 * t, 2.6 - 1.5 * t, t,
                   kSeed + 131u * static_cast<std::uint32_t>(i)};
    }
    return rows;
}

double dune_u(const DuneRow& row, double x) {
    // Warped so that dunes come in uneven widths.
    return x * row.frequency + 0.9 * fbm(x * 0.7, 3, row.seed) + row.seed % 7;
}

double dune_peak(const DuneRow& row, double cell) {
    return 0.45 + 0.55 * hash01(static_cast<std::int64_t>(std::floor(cell)), 0, row.seed);
}

double profile(double phase) {
    if (phase < kCrest) {
        const double t = phase / kCrest;
        return t * t * (3.0 - 2.0 * t) * 0.85 + 0.15 * t;
    }
    const double t = (phase - kCrest) / (1.0 - kCrest);
    return 1.0 - std::pow(t, 0.7);
}

double crest_height(const DuneRow& row, double x) {
    const double u = dune_u(row, x);
    const double cell = std::floor(u);
    const double phase = u - cell;
    return row.base + row.amplitude * dune_peak(row, cell) * profile(phase);
}

// How much of a point inside a dune row lies in the shade of a lee face.
double lee_shade(const DuneRow& row, Vec2 p, double pixel) {
    const double u = dune_u(row, p.x);
    const double cell = std::floor(u);
    const double phase = u - cell;
    const double crest_y = row.base + row.amplitude * dune_peak(row, cell);
    const double depth = (crest_y - p.y) / (crest_y - row.base);
    const double drop = clamp01(depth);
    // The sharp crest runs from the summit down toward the viewer, curving to
    // the sun's side; the slope beyond it, facing away from the sun, is in shade.
    const double edge = kCrest - 0.42 * std::pow(drop, 0.8) + 0.06 * std::sin(drop * kPi);
    // Low down, light bounced off the lit sand fills the shade in.
    const double shade = coverage((edge - phase) / row.frequency, pixel * 1.5) * (1.0 - smoothstep(0.3, 0.97, depth));
    return shade;
}

Color sky(Vec2 p, double pixel) {
    const double s = (p.y - kHorizon) / (1.0 - kHorizon);
    Color c = gradient({{0.0, hex(0xffb37c)},
                        {0.07, hex(0xf79c82)},
                        {0.2, hex(0xd9849c)},
                        {0.42, hex(0x8f6fad)},
                        {0.75, hex(0x47488a)},
                        {1.0, hex(0x222550)}},
                       s);
    const double d = length(Vec2{(p.x - kSunBelow.x) * 0.6, p.y - kSunBelow.y});
    c += hex(0xffc58a) * (0.5 * std::exp(-d / 0.08) + 0.2 * std::exp(-d / 0.3));
    c += star_field(p, pixel, {0.007, 0.12, 0.55, kSeed + 1}) * smoothstep(0.5, 1.0, s);
    const double star = length(p - kEveningStar);
    c += hex(0xfff4e0) *
         (2.5 * std::exp(-std::pow(star / std::max(pixel * 1.2, 0.0009), 2.0)) + 0.08 * std::exp(-star / 0.01));
    return c;
}

Color shade(Vec2 p, double pixel) {
    static const std::array<DuneRow, kDuneRows> kRows = dune_rows();
    Color c = sky(p, pixel);
    const Color haze = hex(0xe7a496);
    for (const DuneRow& row : kRows) {
        const double top = crest_height(row, p.x);
        const double cover = coverage(p.y - top, pixel);
        if (cover <= 0.0) continue;
        const double t = row.depth;
        const double below = (top - p.y) / row.amplitude;
        // Warm sand on the windward side, brightest just under the crest.
        Color lit = mix(hex(0xc9745a), hex(0xf3ab7a), std::exp(-below * 1.5));
        // Cool violet shade on the lee, with sky light bouncing in.
        Color shadow = mix(hex(0x5e3f72), hex(0x3a2752), smoothstep(0.0, 2.0, below));
        // Ripples in the sand catch the light on the near dunes.
        const Vec2 sand{p.x * 60.0, p.y * 240.0 + 6.0 * fbm(p * 4.0, 3, row.seed + 2)};
        const double ripple = std::sin(sand.y + 1.5 * fbm(sand * 0.05, 2, row.seed + 3));
        lit = lit * (1.0 + 0.08 * t * ripple);
        shadow = shadow * (1.0 + 0.05 * t * ripple);
        Color sand_color = mix(lit, shadow, lee_shade(row, p, pixel));
        // Distance hazes the far rows toward the glow of the sky.
        sand_color = mix(sand_color, haze, 0.75 * std::pow(1.0 - t, 1.6));
        c = mix(c, sand_color, cover);
    }
    return c;
}

}  // namespace

SlideRecipe dunes_in_afterglow() { return {shade, FilmFinish{.grain = 0.0, .grain_floor = 0.4, .seed = 404}, 1}; }

}  // namespace picgen
