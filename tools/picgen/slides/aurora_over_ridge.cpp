// Slide 5: the northern lights over a dark mountain ridge. Green curtains
// with violet fringes fold across a sky full of stars; the snow on the
// slope below and a few spruces catch their light.
#include <cmath>
#include <memory>
#include <vector>

#include "noise.h"
#include "scenery.h"
#include "slides.h"

namespace picgen {
namespace {

constexpr double kAspect = 16.0 / 9.0;
constexpr std::uint32_t kSeed = 0x5a11;

struct Curtain {
    double base;       // height of the lower edge
    double sway;       // how far the lower edge wanders
    double frequency;  // of the wander along x
    double strength;
    std::uint32_t seed;
};

constexpr Curtain kCurtains[] = {
    {0.52, 0.34, 1.1, 1.0, kSeed + 1},
    {0.68, 0.22, 1.4, 0.45, kSeed + 2},
};

// Light of one curtain: sharp lower edge, vertical rays, fading upward into violet.
Color curtain_light(const Curtain& curtain, Vec2 p) {
    const double fold = 0.3 * fbm(p.x * 1.6, 3, curtain.seed + 10);
    const double x = p.x + fold;
    const double edge = curtain.base + curtain.sway * fbm(x * curtain.frequency, 4, curtain.seed);
    const double h = p.y - edge;
    if (h < -0.05) return {};
    const double lower = h < 0.0 ? std::exp(h / 0.006) : 1.0;
    const double tall = 0.16 + 0.10 * (0.5 + 0.5 * fbm(x * 1.7, 2, curtain.seed + 20));
    const double upper = h > 0.0 ? std::exp(-h / tall) : 1.0;
    // Rays: fine vertical streaks that shimmer along the curtain.
    const double rays = 0.55 + 0.45 * fbm(Vec2{x * 55.0, h * 1.2}, 4, curtain.seed + 30);
    const double patches = smoothstep(-0.35, 0.45, fbm(x * 0.75 + 4.0, 3, curtain.seed + 40));
    const double intensity = curtain.strength * lower * upper * rays * rays * patches;
    const double hue = smoothstep(0.0, 0.28, h);
    const Color color =
        hue < 0.5 ? mix(hex(0x5dffb2), hex(0x3fd6c0), hue * 2.0) : mix(hex(0x3fd6c0), hex(0xb062ff), (hue - 0.5) * 2.0);
    // A bright seam right at the bottom edge.
    const double seam = std::exp(-std::abs(h) / 0.01) * 0.6;
    return color * (intensity * 1.5) + hex(0xb8ffd8) * (seam * intensity);
}

double ridge_height(double x) {
    const double main = 0.20 + 0.17 * (ridged_fbm(x * 0.9 + 2.0, 6, kSeed + 50) - 0.4);
    const double shoulder = 0.06 * std::exp(-std::pow((x - 0.45) / 0.35, 2.0));
    return main + shoulder;
}

double slope_height(double x) {
    return 0.11 - 0.07 * smoothstep(0.0, kAspect, x) + 0.015 * fbm(x * 3.0, 3, kSeed + 60);
}

class AuroraNight {
public:
    AuroraNight() : trees_(spruces()) {}

    Color shade(Vec2 p, double pixel) const {
        Color aurora;
        for (const Curtain& curtain : kCurtains) aurora += curtain_light(curtain, p);

        // Night sky, a little lighter and greener near the horizon.
        Color c = gradient({{0.15, hex(0x10263a)}, {0.4, hex(0x0b1a30)}, {1.0, hex(0x040916)}}, p.y);
        c += star_field(p, pixel, {0.0055, 0.16, 0.75, kSeed + 70}) * (1.0 - clamp01(luminance(aurora) * 2.0));
        c += star_field(p, pixel, {0.02, 0.18, 1.3, kSeed + 71});
        c += aurora;
        // The glow of the lights in the air as a whole.
        c += hex(0x2a8a76) * (0.05 * std::exp(-std::abs(p.y - 0.45) / 0.2));

        const double ridge = ridge_height(p.x);
        const double rock = coverage(p.y - ridge, pixel);
        if (rock > 0.0) {
            // Snow gullies on the dark rock, faintly green in the aurora light.
            const double below = ridge - p.y;
            const double gully =
                smoothstep(0.15, 0.6, fbm(Vec2{p.x * 22.0, p.y * 9.0}, 4, kSeed + 80)) * std::exp(-below / 0.08);
            Color mountain = mix(hex(0x0b1220), hex(0x1f3b45), gully * 0.8);
            mountain += hex(0x3ad1a0) * (0.05 * std::exp(-below / 0.02));
            c = mix(c, mountain, rock);
        }

        const double slope = slope_height(p.x);
        const double snow = coverage(p.y - slope, pixel);
        if (snow > 0.0) {
            const double below = slope - p.y;
            Color field = mix(hex(0x35606a), hex(0x162a35), smoothstep(0.0, 0.1, below));
            field = field * (1.0 + 0.15 * fbm(Vec2{p.x * 30.0, p.y * 90.0}, 3, kSeed + 90));
            c = mix(c, field, snow);
        }
        c = mix(c, hex(0x03070b), trees_.cover(p, pixel));
        return c;
    }

private:
    static std::vector<Conifer> spruces() {
        Random random(kSeed + 100);
        std::vector<Conifer> trees;
        const double groups[] = {0.18, 0.32, 1.28, 1.55, 1.66};
        for (double centre : groups) {
            const int count = 2 + static_cast<int>(random.uniform() * 4.0);
            for (int i = 0; i < count; ++i) {
                const double x = centre + random.uniform(-0.05, 0.05);
                const double h = random.uniform(0.07, 0.17);
                trees.push_back(
                    {{x, slope_height(x) - 0.01}, h, h * 0.2, static_cast<std::uint32_t>(trees.size() + 1)});
            }
        }
        return trees;
    }

    ConiferRow trees_;
};

}  // namespace

SlideRecipe aurora_over_ridge() {
    auto night = std::make_shared<const AuroraNight>();
    return {[night](Vec2 p, double pixel) { return night->shade(p, pixel); },
            FilmFinish{.grain = 0.1, .grain_floor = 0.3, .seed = 505}, 1};
}

}  // namespace picgen
