// Slide 2: ridge after ridge of mountains fading into the haze of dusk.
// The sun has just set behind the far ranges; fog pools in every valley and
// a few birds cross the afterglow.
#include <array>
#include <cmath>

#include "distance.h"
#include "noise.h"
#include "scenery.h"
#include "slides.h"

namespace picgen {
namespace {

constexpr int kLayers = 7;
constexpr Vec2 kSun{1.02, 0.47};
constexpr std::uint32_t kSeed = 0x2b7c;

Color sky(Vec2 p) {
    const double s = (p.y - 0.4) / 0.6;
    Color c = gradient({{-0.2, hex(0xffc58f)},
                        {0.0, hex(0xf7ad82)},
                        {0.12, hex(0xe9948a)},
                        {0.3, hex(0xb0789f)},
                        {0.6, hex(0x574c9c)},
                        {1.0, hex(0x1b1f4f)}},
                       s);
    const double d = length(Vec2{(p.x - kSun.x) * 0.8, p.y - kSun.y});
    c = c + hex(0xffcf95) * (0.9 * std::exp(-d / 0.05) + 0.35 * std::exp(-d / 0.18) + 0.12 * std::exp(-d / 0.55));
    return c;
}

struct Range {
    double base;
    double amplitude;
    double frequency;
    double depth;  // 0 for the farthest range, 1 for the nearest
};

std::array<Range, kLayers> ranges() {
    std::array<Range, kLayers> r{};
    for (int i = 0; i < kLayers; ++i) {
        const double t = static_cast<double>(i) / (kLayers - 1);
        r[i] = {0.50 - 0.36 * std::pow(t, 0.9), 0.07 + 0.10 * t, 1.2 + 0.22 * i, t};
    }
    return r;
}

double ridge(const Range& range, int index, double x) {
    const auto seed = kSeed + 97u * static_cast<std::uint32_t>(index);
    double h = range.base + range.amplitude * (ridged_fbm(x * range.frequency + index * 3.1, 6, seed) - 0.5);
    // Nearer ranges carry a fringe of trees on their crests.
    if (range.depth > 0.5) {
        h += (range.depth - 0.5) * 0.012 *
             (std::abs(gradient_noise(x * 260.0, seed + 5)) + 0.5 * gradient_noise(x * 90.0, seed + 6));
    }
    return h;
}

// A small bird with wings raised, drawn as two arcs.
double bird_cover(Vec2 p, Vec2 at, double span, double flap, double pixel) {
    const Vec2 q = (p - at) * (1.0 / span);
    const double left = distance_to_arc(q, {-0.5, -flap}, 0.55, 20.0 * kPi / 180, 100.0 * kPi / 180);
    const double right = distance_to_arc(q, {0.5, -flap}, 0.55, 60.0 * kPi / 180, 100.0 * kPi / 180);
    return coverage((std::min(left, right) - 0.07) * span, pixel);
}

struct Bird {
    Vec2 at;
    double span;
    double flap;
};

constexpr std::array<Bird, 6> kBirds = {{{{0.58, 0.70}, 0.010, 0.10},
                                         {{0.615, 0.715}, 0.008, 0.25},
                                         {{0.64, 0.69}, 0.009, 0.05},
                                         {{0.675, 0.705}, 0.007, 0.18},
                                         {{0.55, 0.68}, 0.007, 0.22},
                                         {{0.70, 0.725}, 0.006, 0.12}}};

Color shade(Vec2 p, double pixel) {
    static const std::array<Range, kLayers> kRanges = ranges();
    Color c = sky(p);

    double birds = 0.0;
    if (p.y > 0.65 && p.y < 0.75 && p.x > 0.52 && p.x < 0.73) {
        for (const Bird& b : kBirds) birds = std::max(birds, bird_cover(p, b.at, b.span, b.flap, pixel));
    }
    c = mix(c, hex(0x3a2b4a), birds * 0.9);

    for (int i = 0; i < kLayers; ++i) {
        const Range& range = kRanges[i];
        const double top = ridge(range, i, p.x);
        const double cover = coverage(p.y - top, pixel);
        if (cover <= 0.0) continue;
        // Far ranges take the colour of the air; near ones are deep violet.
        const double t = std::pow(range.depth, 0.85);
        const Color air = sky(Vec2{p.x, top});
        Color rock = gradient(
            {{0.0, mix(air, hex(0xd49aa6), 0.3)}, {0.35, hex(0x9a6f9c)}, {0.7, hex(0x4d3a6e)}, {1.0, hex(0x1a1233)}},
            t);
        // Fog pools in the valleys at the foot of every range, lighter the
        // farther the range; it lies level, whatever the crest above does.
        const double below = top - p.y;
        const double valley = range.base - range.amplitude * 0.2 - p.y;
        const double fog = smoothstep(-0.02, 0.09 + 0.04 * t, valley) * (0.7 - 0.5 * t);
        const double drift = 0.5 + 0.5 * fbm(Vec2{p.x * 2.2 + i * 5.0, p.y * 16.0}, 4, kSeed + 11u * i);
        const Color fog_color = mix(sky(Vec2{p.x, range.base}), mix(hex(0xc58aa3), hex(0x7d6496), t), 0.3 + 0.6 * t);
        rock = mix(rock, fog_color, clamp01(fog * (0.7 + 0.6 * drift)));
        // Crests facing the sun catch a thin rim of light.
        const double near_sun = std::exp(-std::abs(p.x - kSun.x) / 0.35) * (1.0 - t);
        rock = rock + hex(0xffc08a) * (0.25 * near_sun * std::exp(-below / 0.004));
        c = mix(c, rock, cover);
    }
    return c;
}

}  // namespace

SlideRecipe ranges_in_haze() { return {shade, FilmFinish{.grain = 0.1, .grain_floor = 0.4, .seed = 202}, 1}; }

}  // namespace picgen
