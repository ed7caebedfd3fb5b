#include "emblem.h"

#include <cmath>

#include "distance.h"
#include "noise.h"

namespace picgen {
namespace {

// The shadow body is a disc shifted toward the lower right; what it leaves
// of the full disc is the lit crescent.
constexpr Vec2 kShadowCentre{0.31, -0.23};
constexpr double kShadowRadius = 0.965;
const Vec2 kLightDirection{-0.8, 0.6};

constexpr std::uint32_t kRidgeSeed = 0x0e1b;

Color crescent_color(Vec2 q) {
    // Brightest where the crescent is thickest, cooling to coral and rose at its horns.
    const double facing = dot(q, kLightDirection) / std::max(length(q), 1e-9);
    const double t = smoothstep(-0.15, 0.95, facing);
    const Color horn = hex(0xd9607a);
    const Color mid = hex(0xf39a6b);
    const Color core = hex(0xffe7b0);
    return t < 0.5 ? mix(horn, mid, t * 2.0) : mix(mid, core, (t - 0.5) * 2.0);
}

Color shadow_sky(Vec2 q) {
    // Deep indigo overhead, violet lower down, a rose afterglow on the horizon.
    const double height = q.y;
    Color sky = mix(hex(0x4a3a86), hex(0x17183f), smoothstep(-0.5, 0.85, height + 0.25 * q.x));
    const double afterglow = std::exp(-std::pow((height + 0.32) / 0.22, 2.0));
    sky = mix(sky, hex(0xc3678a), 0.55 * afterglow);
    return sky;
}

double ridge_line(double x, double base, double amplitude, double frequency, std::uint32_t seed) {
    return base + amplitude * (ridged_fbm(x * frequency, 4, seed) - 0.5);
}

Premultiplied disc_interior(Vec2 q, double pixel) {
    // The sky of the shadow body, then the ridges in front of it.
    Color c = shadow_sky(q);

    // Light spills a little over the dark edge next to the crescent.
    const double into_shadow = -signed_distance_circle(q, kShadowCentre, kShadowRadius);
    const double spill = std::exp(-std::max(into_shadow, 0.0) / 0.05) * clamp01(0.3 + dot(q, kLightDirection));
    c = c + hex(0xe58a86) * (0.35 * spill);

    // A few quiet stars in the dark part.
    const Vec2 stars[] = {{0.35, 0.52}, {0.58, 0.18}, {0.12, 0.36}, {0.70, 0.45}, {0.44, 0.02}, {0.22, 0.66}};
    const double sizes[] = {0.020, 0.012, 0.010, 0.009, 0.008, 0.007};
    for (int i = 0; i < 6; ++i) {
        const double d = length(q - stars[i]);
        c = c + hex(0xfff2d6) * coverage(d - sizes[i], pixel);
    }
    // The brightest star gets a four-pointed glint.
    const Vec2 g = q - stars[0];
    const double glint = std::exp(-std::abs(g.x) / 0.006) * std::exp(-std::abs(g.y) / 0.09) +
                         std::exp(-std::abs(g.y) / 0.006) * std::exp(-std::abs(g.x) / 0.09);
    c = c + hex(0xffe9c4) * (0.8 * glint);

    // Lit crescent over the sky; its inner edge is the shadow disc's rim.
    const double in_shadow = coverage(signed_distance_circle(q, kShadowCentre, kShadowRadius), pixel);
    c = mix(crescent_color(q), c, in_shadow);

    // Two layers of ridges, the far one paler with haze.
    const double far_ridge = ridge_line(q.x, -0.36, 0.20, 1.6, kRidgeSeed);
    const double near_ridge = ridge_line(q.x + 3.0, -0.56, 0.22, 1.3, kRidgeSeed + 7);
    const double far_cover = coverage(q.y - far_ridge, pixel);
    const double near_cover = coverage(q.y - near_ridge, pixel);
    const Color far_color = mix(hex(0x5a3f7e), hex(0x3a2c66), smoothstep(far_ridge, far_ridge - 0.25, q.y));
    const Color near_color = mix(hex(0x2a2152), hex(0x1a1538), smoothstep(near_ridge, near_ridge - 0.35, q.y));
    c = mix(c, far_color, far_cover);
    c = mix(c, near_color, near_cover);
    return paint(c, 1.0);
}

Color rim_color(Vec2 q) {
    const double facing = dot(q, kLightDirection) / std::max(length(q), 1e-9);
    return mix(hex(0x8e5aa8), hex(0xffd99a), smoothstep(-0.6, 0.8, facing));
}

}  // namespace

double emblem_extent(const EmblemStyle& style) { return 1.0 + style.halo_reach * 3.5; }

Premultiplied shade_emblem(Vec2 q, double pixel, const EmblemStyle& style) {
    const double r = length(q);
    const double disc_cover = coverage(r - 1.0, pixel);

    Premultiplied result{};
    if (disc_cover > 0.0) result = disc_interior(q, pixel) * disc_cover;

    // A thin bright rim, strongest on the lit side.
    const double rim_width = 0.022;
    const double rim_cover = coverage(std::abs(r - 1.0 + rim_width * 0.5) - rim_width * 0.5, pixel);
    const double facing = dot(q, kLightDirection) / std::max(r, 1e-9);
    const double rim_strength = mix(0.35, 1.0, smoothstep(-0.7, 0.6, facing));
    result = over(paint(rim_color(q), rim_cover * rim_strength), result);

    // Halo outside the disc: warm on the lit side, fading all around.
    if (style.halo > 0.0 && r > 0.9) {
        const double outside = std::max(r - 1.0, 0.0);
        const double falloff =
            std::exp(-outside / style.halo_reach) * (1.0 - smoothstep(0.0, style.halo_reach * 3.5, outside));
        const double alpha = style.halo * falloff * mix(0.22, 0.5, smoothstep(-0.8, 0.8, facing));
        const Color glow = mix(hex(0xd98fb0), hex(0xffc98a), smoothstep(-0.6, 0.8, facing));
        result = over(result, paint(glow, alpha));
    }
    return result;
}

}  // namespace picgen
