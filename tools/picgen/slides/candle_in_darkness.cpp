// Slide 8: a single candle burning in a dark room. The flame lights a pool
// on the table and a warm haze on the wall; other candles further back melt
// into soft discs of light.
#include <cmath>
#include <memory>
#include <vector>

#include "noise.h"
#include "scenery.h"
#include "slides.h"

namespace picgen {
namespace {

constexpr std::uint32_t kSeed = 0x8ca4;
constexpr double kCandleX = 1.02;
constexpr double kTable = 0.24;
constexpr double kCandleTop = 0.50;
constexpr double kCandleRadius = 0.058;
constexpr Vec2 kFlameBase{kCandleX, kCandleTop + 0.022};
constexpr double kFlameHeight = 0.125;

// Signed distance to the flame: a teardrop leaning a touch to the right.
double flame_distance(Vec2 p) {
    const double t = (p.y - kFlameBase.y) / kFlameHeight;
    const double lean = 0.012 * t * t;
    const double x = p.x - kFlameBase.x - lean;
    const double tc = std::clamp(t, 0.0, 1.0);
    const double half = 0.0175 * std::pow(std::sin(kPi * std::pow(tc, 0.55)), 0.9) * (1.0 - 0.15 * tc);
    if (t < 0.0) return length(Vec2{x, (p.y - kFlameBase.y) * 0.8});
    if (t > 1.0) return length(Vec2{x, (t - 1.0) * kFlameHeight});
    return std::abs(x) - half;
}

Color flame_light(Vec2 p, double pixel) {
    const double d = flame_distance(p);
    const double t = clamp01((p.y - kFlameBase.y) / kFlameHeight);
    const double body = coverage(d, std::max(pixel, 0.0025));
    const double core = coverage(d + 0.0065 * (1.0 - t), std::max(pixel, 0.004)) * (1.0 - smoothstep(0.3, 0.75, t));
    Color c = mix(hex(0xff8a2a), hex(0xffc060), smoothstep(0.9, 0.2, t)) * (body * 2.2);
    c += hex(0xfff6dc) * (core * 3.0);
    // The blue root of the flame, close to the wick.
    const double root = std::exp(-length(Vec2{(p.x - kFlameBase.x) / 0.012, (p.y - kFlameBase.y - 0.006) / 0.008}));
    c += hex(0x2a46ff) * (0.5 * root * (1.0 - core));
    return c;
}

Color candle_body(Vec2 p, double pixel, Color behind) {
    const double across = (p.x - kCandleX) / kCandleRadius;
    const double side = coverage(std::abs(p.x - kCandleX) - kCandleRadius, pixel);
    // The top is an ellipse: the rim of a pool of melted wax.
    const double top_ellipse = length(Vec2{across, (p.y - kCandleTop) / 0.012}) - 1.0;
    const double above_top = p.y - kCandleTop;
    const double inside =
        side * coverage(std::min(above_top, top_ellipse * 0.012), pixel) * coverage(kTable - 0.002 - p.y, pixel);
    if (inside <= 0.0) return behind;
    const double roundness = std::sqrt(std::max(1.0 - across * across, 0.0));
    // Wax glows where light soaks into it near the flame, and fades below.
    const double glow = std::exp(-std::max(kCandleTop - p.y, 0.0) / 0.05);
    // Rounded shading: the flanks of the cylinder turn away from the light.
    Color wax =
        mix(hex(0x3a2418), hex(0xdcb594), 0.25 + 0.55 * roundness) * ((0.25 + 0.75 * glow) * (0.4 + 0.6 * roundness));
    wax += hex(0xff9a4a) * (0.9 * glow * glow);
    const double pool = coverage(top_ellipse * 0.012 + 0.0015, pixel);
    wax = mix(wax, hex(0xffc27a) * 1.3, pool);
    // The wick.
    const double wick = coverage(std::max(std::abs(p.x - kCandleX - 0.002 * (p.y - kCandleTop) / 0.02) - 0.0016,
                                          std::max(kCandleTop - 0.003 - p.y, p.y - kCandleTop - 0.024)),
                                 pixel);
    wax = mix(wax, hex(0x120a06), wick);
    return mix(behind, wax, inside);
}

class CandleRoom {
public:
    CandleRoom() : distant_(distant_candles(), 0.05) {}

    Color shade(Vec2 p, double pixel) const {
        const Vec2 flame_centre = kFlameBase + Vec2{0.0, kFlameHeight * 0.35};
        const double d = length(p - flame_centre);
        // Light falling on the wall behind.
        const double falloff = 0.05 / (1.0 + std::pow(d / 0.18, 2.0));
        Color c = hex(0x0b0604) + hex(0xff9a55) * falloff;
        const double plaster = fbm(p * 6.0, 5, kSeed + 1);
        c = c * (1.0 + 0.15 * plaster);
        c += distant_.at(p, pixel);

        if (p.y < kTable) {
            // Dark wood: grain along x, a pool of light round the candle's foot,
            // and the flame's reflection.
            const double grain = fbm(Vec2{p.x * 3.0, p.y * 80.0 + 2.0 * fbm(p * 2.0, 2, kSeed + 2)}, 4, kSeed + 3);
            Color wood = hex(0x1b0e07) * (0.8 + 0.35 * grain);
            const double near = length(Vec2{(p.x - kCandleX) * 0.45, (p.y - kTable) * 1.8});
            wood += hex(0xff8a40) * (0.10 / (1.0 + std::pow(near / 0.08, 2.0)));
            const double reflection = std::exp(-std::pow((p.x - kCandleX) / 0.012, 2.0)) *
                                      std::exp(-std::pow((kTable - p.y - 0.05) / 0.05, 2.0));
            wood += hex(0xffb060) * (0.22 * reflection * (0.7 + 0.3 * grain));
            const double edge = coverage(p.y - kTable, pixel);
            c = mix(c, wood, edge);
        }

        c = candle_body(p, pixel, c);

        // The flame and the halo it makes in the eye.
        c += flame_light(p, pixel);
        const double halo = 0.45 * std::exp(-d / 0.025) + 0.16 * std::exp(-d / 0.09) + 0.05 * std::exp(-d / 0.35);
        c += hex(0xffa050) * halo;
        return c;
    }

private:
    static std::vector<PointLight> distant_candles() {
        Random random(kSeed + 10);
        std::vector<PointLight> lights;
        const Vec2 spots[] = {{0.28, 0.55}, {0.45, 0.47}, {0.62, 0.62}, {1.52, 0.58},
                              {1.62, 0.44}, {0.18, 0.36}, {1.40, 0.72}};
        for (Vec2 at : spots) {
            const double size = random.uniform(0.03, 0.06);
            lights.push_back({at, mix(hex(0xff9a4a), hex(0xffc878), random.uniform()) * random.uniform(0.06, 0.14),
                              size, size * 2.5, 0.25, 1.0, true});
        }
        return lights;
    }

    PointLights distant_;
};

}  // namespace

SlideRecipe candle_in_darkness() {
    auto room = std::make_shared<const CandleRoom>();
    return {[room](Vec2 p, double pixel) { return room->shade(p, pixel); },
            FilmFinish{.grain = 0.0, .grain_floor = 0.5, .seed = 808}, 1};
}

}  // namespace picgen
