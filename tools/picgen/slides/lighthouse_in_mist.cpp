// Slide 6: a lighthouse on a rocky headland on a misty night. Its beam
// sweeps out over the sea through drifting fog, the lantern blazes, and the
// light scatters off the swell below.
#include <algorithm>
#include <cmath>

#include "distance.h"
#include "noise.h"
#include "scenery.h"
#include "slides.h"

namespace picgen {
namespace {

constexpr double kHorizon = 0.33;
constexpr std::uint32_t kSeed = 0x6b3a;
constexpr Vec2 kLantern{1.405, 0.705};
constexpr double kTowerX = 1.405;
constexpr double kTowerFoot = 0.43;

double fog_density(Vec2 p) {
    const Vec2 q{p.x * 1.6, p.y * 4.0};
    return 0.5 + 0.5 * fbm(q + Vec2{0.6 * fbm(q * 0.5, 3, kSeed + 1), 0.0}, 5, kSeed + 2);
}

// Light along a beam leaving the lantern at `angle`, widening with distance.
double beam(Vec2 p, double angle, double spread, double reach) {
    const Vec2 d = p - kLantern;
    const double distance = length(d);
    const Vec2 axis{std::cos(angle), std::sin(angle)};
    const double along = dot(d, axis);
    if (along <= 0.0) return 0.0;
    const double across = std::abs(d.x * axis.y - d.y * axis.x);
    const double width = 0.006 + along * spread;
    const double profile = std::exp(-std::pow(across / width, 2.0));
    return profile * std::exp(-distance / reach);
}

double headland_height(double x) {
    // Cliffs rising from the sea to a flat top where the tower stands.
    const double rise = smoothstep(1.02, 1.28, x);
    const double top =
        kHorizon - 0.02 + (kTowerFoot - kHorizon + 0.01) * rise + 0.025 * ridged_fbm(x * 9.0, 4, kSeed + 3) * rise;
    // West of the cliffs the rocks run down into the sea toward the viewer.
    return x < 1.02 ? top - std::pow((1.02 - x) * 2.2, 1.3) + 0.01 * fbm(x * 20.0, 3, kSeed + 7) : top;
}

// The lighthouse: a tapering white tower, gallery, lantern room and cap.
double tower_distance(Vec2 p) {
    const double t = (p.y - kTowerFoot) / (0.665 - kTowerFoot);
    const double half = mix(0.026, 0.017, clamp01(t));
    double d = std::max({std::abs(p.x - kTowerX) - half, kTowerFoot - 0.02 - p.y, p.y - 0.665});
    const double gallery = std::max(std::abs(p.x - kTowerX) - 0.026, std::abs(p.y - 0.672) - 0.007);
    const double room = std::max(std::abs(p.x - kTowerX) - 0.015, std::abs(p.y - 0.705) - 0.026);
    const double cap = std::max(length(Vec2{(p.x - kTowerX) / 1.15, p.y - 0.731}) - 0.017, 0.731 - p.y);
    const double spike = distance_to_segment(p, {kTowerX, 0.745}, {kTowerX, 0.765}) - 0.0015;
    d = std::min({d, gallery, room, cap, spike});
    // The keeper's house at the foot of the tower.
    const double house = std::max(std::abs(p.x - 1.47) - 0.035, std::abs(p.y - kTowerFoot - 0.01) - 0.022);
    const double roof = std::max(p.y - (kTowerFoot + 0.056 - std::abs(p.x - 1.47) * 0.6), kTowerFoot + 0.03 - p.y);
    return std::min({d, house, roof});
}

Color shade(Vec2 p, double pixel) {
    const double fog = fog_density(p);
    // Night sky veiled in mist: lighter where the fog gathers near the sea.
    Color c = gradient({{kHorizon, hex(0x3c4c66)}, {0.55, hex(0x223149)}, {1.0, hex(0x0b1322)}}, p.y);
    c = c * (0.7 + 0.6 * fog);
    // A hidden moon brightens one patch of the fog.
    const double moon = length(p - Vec2{0.42, 0.82});
    c += hex(0x9fb0d8) * (0.10 * std::exp(-moon / 0.18) * (0.6 + 0.6 * fog));
    c += star_field(p, pixel, {0.007, 0.12, 0.6, kSeed + 4}) * smoothstep(0.6, 0.95, p.y) * smoothstep(0.55, 0.3, fog);

    // The main beam reaches out over the sea to the left; the other end of the
    // lamp throws a shorter, fainter one toward the right.
    const double main_beam = beam(p, kPi * 0.985, 0.085, 0.9);
    const double back_beam = beam(p, kPi * 0.06, 0.07, 0.25) * 0.45;
    const double lantern_distance = length(p - kLantern);
    const double glow = 1.5 * std::exp(-lantern_distance / 0.006) + 0.5 * std::exp(-lantern_distance / 0.04) +
                        0.18 * std::exp(-lantern_distance / 0.2);
    const Color beam_color = hex(0xffe6b8);
    const Color air_light = beam_color * ((main_beam + back_beam) * (0.35 + 1.1 * fog) * 0.9);

    if (p.y < kHorizon) {
        // The sea: dark swell, lit where the beam and the lantern's glow fall on it.
        const double depth = kHorizon - p.y;
        const double z = 0.04 / std::max(depth, 1e-4);
        const Vec2 surface{(p.x - 1.4) * z * 3.0, z * 18.0};
        const double swell = fbm(Vec2{surface.x * 0.3, surface.y}, 4, kSeed + 5);
        Color sea = mix(hex(0x34445e), hex(0x0a111c), smoothstep(0.0, 0.3, depth));
        sea = sea * (0.7 + 0.9 * std::max(swell + 0.15, 0.0));
        const double path = std::exp(-std::pow((p.x - kLantern.x) / (0.02 + depth * 0.5), 2.0));
        const double glints = smoothstep(0.2, 0.7, swell + 0.5 * fbm(surface * 2.5, 3, kSeed + 6));
        sea += beam_color * (path * glints * 0.5 * std::exp(-depth / 0.15));
        const double lit_sea = beam(Vec2{p.x, 2.0 * kHorizon - p.y + 0.25}, kPi * 0.985, 0.085, 0.9);
        sea += beam_color * (lit_sea * glints * 0.25);
        c = sea;
    }

    // Low mist lying over the water, thickest at the horizon.
    const double sea_mist = std::exp(-std::abs(p.y - kHorizon) / 0.05) * (0.4 + 0.6 * fog);
    c = mix(c, hex(0x5c6b85), clamp01(sea_mist * 0.55));

    // Headland and tower in silhouette; the tower's lantern room blazes.
    const double land = coverage(p.y - headland_height(p.x), pixel);
    c = mix(c, mix(hex(0x0d131d), hex(0x1b2433), fog * 0.5), land);
    const double tower_d = tower_distance(p);
    const double tower = coverage(tower_d, pixel);
    // The white tower catches a little light from the fog around it.
    const double shading = 0.6 + 0.4 * smoothstep(kTowerX + 0.02, kTowerX - 0.02, p.x);
    Color tower_color = hex(0x2e3646) * shading;
    const double in_room = coverage(std::max(std::abs(p.x - kTowerX) - 0.011, std::abs(p.y - 0.705) - 0.019), pixel);
    tower_color = mix(tower_color, hex(0xfff0c4) * 2.2, in_room);
    const double window =
        coverage(std::max(std::abs(p.x - 1.47) - 0.005, std::abs(p.y - kTowerFoot - 0.008) - 0.007), pixel);
    tower_color = mix(tower_color, hex(0xffc070) * 0.9, window);
    c = mix(c, tower_color, tower);

    // The lantern's glow and the beams lie in the air in front of everything.
    c += air_light + beam_color * glow * (1.0 - in_room * tower);
    return c;
}

}  // namespace

SlideRecipe lighthouse_in_mist() { return {shade, FilmFinish{.grain = 0.0, .grain_floor = 0.35, .seed = 606}, 1}; }

}  // namespace picgen
