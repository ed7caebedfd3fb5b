// Slide 1: a still lake at blue hour. A full moon glows over forested far
// hills; mist lies on the water, the sky and hills are mirrored in it, and
// a path of glints leads from the moon to the reeds on the near shore.
#include <cmath>
#include <memory>
#include <vector>

#include "distance.h"
#include "noise.h"
#include "scenery.h"
#include "slides.h"

namespace picgen {
namespace {

constexpr double kAspect = 16.0 / 9.0;
constexpr double kHorizon = 0.355;
constexpr Vec2 kMoon{1.23, 0.755};
constexpr double kMoonRadius = 0.034;
constexpr std::uint32_t kSeed = 0x1a4e;

struct Reed {
    Vec2 base;
    Vec2 bend;  // control point of the curve
    Vec2 tip;
    double width;
};

class Lake {
public:
    Lake() {
        Random random(kSeed);
        for (int i = 0; i < 70; ++i) {
            const double x = std::pow(random.uniform(), 1.6) * 0.62 - 0.02;
            const double height = random.uniform(0.10, 0.30) * (1.0 - x * 0.9);
            const double lean = random.uniform(-0.03, 0.06);
            const Vec2 base{x, shore_height(x) - 0.01};
            reeds_.push_back({base, base + Vec2{lean * 0.3, height * 0.55}, base + Vec2{lean, height},
                              random.uniform(0.0016, 0.003)});
        }
    }

    Color shade(Vec2 p, double pixel) const {
        Color c = p.y >= kHorizon ? above_water(p, pixel) : water(p, pixel);
        // Near shore and reeds in silhouette.
        const double shore = coverage(p.y - shore_height(p.x), pixel);
        const double reeds = reed_cover(p, pixel);
        const double dark = std::max(shore, reeds);
        const Color silhouette = mix(hex(0x0a0d1c), hex(0x151b33), clamp01(p.y / 0.2));
        return mix(c, silhouette, dark);
    }

private:
    static double shore_height(double x) {
        const double bank = 0.16 * (1.0 - smoothstep(0.0, 0.75, x));
        return bank + 0.012 * fbm(x * 9.0, 4, kSeed + 3) - 0.01;
    }

    double reed_cover(Vec2 p, double pixel) const {
        if (p.x > 0.75 || p.y > 0.5) return 0.0;
        double cover = 0.0;
        for (const Reed& r : reeds_) {
            if (p.x < std::min(r.base.x, r.tip.x) - 0.01 || p.x > std::max(r.base.x, r.tip.x) + 0.01) continue;
            if (p.y < r.base.y || p.y > r.tip.y + 0.005) continue;
            // The curve as a few straight pieces; the blade tapers to its tip.
            constexpr int kPieces = 6;
            Vec2 previous = r.base;
            for (int i = 1; i <= kPieces; ++i) {
                const double t = static_cast<double>(i) / kPieces;
                const Vec2 point = r.base * ((1 - t) * (1 - t)) + r.bend * (2 * t * (1 - t)) + r.tip * (t * t);
                const double taper = r.width * (1.0 - 0.85 * t);
                cover = std::max(cover, coverage(distance_to_segment(p, previous, point) - taper, pixel));
                previous = point;
            }
        }
        return cover;
    }

    static Color sky(Vec2 p, double pixel) {
        const double s = (p.y - kHorizon) / (1.0 - kHorizon);
        // The last warmth of sunset lingers low on the left.
        const double west = 1.0 - smoothstep(0.0, 1.5, p.x);
        Color c = gradient({{0.0, hex(0xe3a897)},
                            {0.06, hex(0xa894c4)},
                            {0.2, hex(0x5d70b6)},
                            {0.5, hex(0x233a7c)},
                            {1.0, hex(0x0a1231)}},
                           s);
        c = c + hex(0xf0a070) * (0.22 * west * std::exp(-s / 0.08));

        // Thin cirrus, lit pink from below.
        const Vec2 q{p.x * 1.4, s * 9.0};
        const double streak = fbm(Vec2{q.x + 0.4 * fbm(q * 0.7, 3, kSeed + 9), q.y}, 5, kSeed + 11);
        const double band = std::exp(-std::pow((s - 0.3) / 0.14, 2.0));
        const double cloud = smoothstep(0.05, 0.55, streak) * band * 0.55;
        const Color cloud_color = mix(hex(0xc49ab8), hex(0x5a5f93), smoothstep(0.15, 0.5, s));
        c = mix(c, cloud_color, cloud);

        // Stars come out higher up, and fade near the moon.
        const double moon_distance = length(p - kMoon);
        const double star_visibility =
            smoothstep(0.25, 0.85, s) * smoothstep(0.08, 0.35, moon_distance) * (1.0 - cloud);
        if (star_visibility > 0.0) { c += star_field(p, pixel, {0.0065, 0.1, 0.8, kSeed + 21}) * star_visibility; }

        // The moon: a pale disc with faint seas, and its glow in the air.
        const double d = moon_distance - kMoonRadius;
        const double disc = coverage(d, pixel);
        const Vec2 m = (p - kMoon) * (1.0 / kMoonRadius);
        const double seas = smoothstep(0.0, 0.6, fbm(m * 1.6 + Vec2{3.0, 1.0}, 4, kSeed + 31));
        const double limb = 1.0 - 0.25 * dot(m, m);
        const Color moon = hex(0xfff6e2) * (1.6 * limb * (1.0 - 0.18 * seas));
        const double out = std::max(d, 0.0);
        const double halo = 0.55 * std::exp(-out / 0.012) + 0.22 * std::exp(-out / 0.06) + 0.08 * std::exp(-out / 0.25);
        c = c + hex(0xc8d2ff) * halo * (1.0 - disc);
        return mix(c, moon, disc);
    }

    static double far_hills(double x) { return kHorizon + 0.07 + 0.07 * (ridged_fbm(x * 1.3, 5, kSeed + 41) - 0.55); }

    static double near_hills(double x) {
        // A low wooded shore: gentle rises with a tree-top fringe.
        const double land = 0.032 + 0.03 * fbm(x * 2.5, 3, kSeed + 51) + 0.03 * smoothstep(1.1, 1.75, x);
        const double crowns =
            0.005 * std::abs(gradient_noise(x * 180.0, kSeed + 53)) + 0.004 * gradient_noise(x * 61.0, kSeed + 55);
        return kHorizon + land + crowns;
    }

    static Color above_water(Vec2 p, double pixel) {
        Color c = sky(p, pixel);
        const Color haze = hex(0x8e94c0);
        const double far = coverage(p.y - far_hills(p.x), pixel);
        const Color far_color = mix(hex(0x4a5488), haze, 0.35 + 0.4 * smoothstep(far_hills(p.x), kHorizon, p.y));
        c = mix(c, far_color, far);
        const double near = coverage(p.y - near_hills(p.x), pixel);
        c = mix(c, hex(0x1b2145), near);
        // Mist lying on the water, thickest at the waterline.
        const double mist =
            std::exp(-(p.y - kHorizon) / 0.018) * (0.55 + 0.25 * fbm(Vec2{p.x * 3.0, p.y * 20.0}, 3, kSeed + 61));
        c = mix(c, hex(0x9da3cc), clamp01(mist) * 0.6);
        return c;
    }

    static Color water(Vec2 p, double pixel) {
        const double depth = kHorizon - p.y;  // screen distance below the horizon
        // Ripples in perspective: the lake surface seen from just above it.
        const double z = 0.04 / std::max(depth, 1e-4);
        const Vec2 surface{(p.x - kAspect / 2) * z * 4.0, z * 22.0};
        const double wave = fbm(Vec2{surface.x * 0.35, surface.y}, 4, kSeed + 71);
        const double wave2 = fbm(Vec2{surface.x * 0.5, surface.y * 1.7} + Vec2{9.0, 2.0}, 3, kSeed + 73);

        // The mirror image of everything above, broken a little by the ripples.
        const Vec2 mirrored{p.x + wave2 * depth * 0.03, kHorizon + depth + wave * depth * 0.18};
        Color c = above_water(mirrored, pixel) * 0.5;
        c = mix(c, hex(0x0f1633), smoothstep(0.0, 0.36, depth) * 0.45);

        // The moon's path: a glow on the water under it, and glints on the ripple crests.
        const double path_width = 0.012 + depth * 0.32;
        const double across = (p.x - kMoon.x) / path_width;
        const double column = std::exp(-across * across);
        const double crest = fbm(Vec2{surface.x * 0.8, surface.y * 4.0}, 3, kSeed + 75);
        const double glints = smoothstep(0.12, 0.4, 0.5 * wave + crest);
        const double near_fade = std::exp(-depth / 0.25);
        c = c + hex(0xdfe4ff) * (column * (0.08 + 1.6 * glints) * (0.45 + 0.55 * near_fade));
        c = c + hex(0xaab6f0) * (0.08 * std::exp(-std::pow((p.x - kMoon.x) / (path_width * 3.0), 2.0)));
        return c;
    }

    std::vector<Reed> reeds_;
};

}  // namespace

SlideRecipe lake_at_blue_hour() {
    auto lake = std::make_shared<const Lake>();
    return {[lake](Vec2 p, double pixel) { return lake->shade(p, pixel); },
            FilmFinish{.grain = 0.25, .grain_floor = 0.35, .seed = 101}, 1};
}

}  // namespace picgen
