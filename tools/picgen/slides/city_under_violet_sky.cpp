// Slide 7: a city across the water under a violet evening sky. Towers and
// lit windows line the far shore, the suburbs sparkle on the hills behind,
// and every light trembles in the harbour as a broken streak.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "noise.h"
#include "scenery.h"
#include "slides.h"

namespace picgen {
namespace {

// Paints one picture point at a time, with x running to 16/9, y running up to 1, and `pixel`
// setting how soft the edges are. Construction lays out two rows of buildings from fixed seeds,
// then derives the point lights from those rows; after that nothing changes. Points above the
// waterline are built from back to front: sky, hills, haze, far row, near row, lights. Points
// below it run through the same path at a mirrored, wave-shifted position, so whatever is added to
// the city also appears in the water.
constexpr double kAspect = 16.0 / 9.0;
constexpr double kWaterline = 0.34;
// Each noise field, star field and layout adds its own offset to this seed, so the patterns stay
// independent and one can be changed without redrawing the rest.
constexpr std::uint32_t kSeed = 0x7c17;

struct Building {
    double left;
    double right;
    double height;  // above the waterline
    double lit;     // share of windows lit
    bool spire;
    std::uint32_t seed;
};

class Skyline {
public:
    explicit Skyline(std::vector<Building> buildings) : buildings_(std::move(buildings)) {
        // The binary search in `at` needs this order by left edge; it also decides which of two
        // overlapping buildings is in front, namely the one starting further right.
        std::sort(buildings_.begin(), buildings_.end(),
                  [](const Building& a, const Building& b) { return a.left < b.left; });
        for (const Building& b : buildings_) widest_ = std::max(widest_, b.right - b.left);
    }

    // The building in front at `p` (the last drawn wins), or none.
    const Building* at(Vec2 p) const {
        const Building* found = nullptr;
        // A building that reaches p.x cannot start further left than the widest one would, so the
        // scan begins there. With widest_ 0.06 and p.x 0.90, buildings starting before 0.84 are
        // skipped.
        auto it = std::lower_bound(buildings_.begin(), buildings_.end(), p.x - widest_,
                                   [](const Building& b, double x) { return b.left < x; });
        for (; it != buildings_.end() && it->left <= p.x; ++it) {
            if (p.x < it->right && p.y < kWaterline + it->height) found = &*it;
        }
        return found;
    }

    std::vector<Building> buildings_;
    double widest_ = 0.0;
};

std::vector<Building> make_buildings(std::uint32_t seed, double from, double to, double scale, double lit) {
    Random random(seed);
    std::vector<Building> list;
    for (double x = from; x < to;) {
        const double width = random.uniform(0.018, 0.05) * (0.8 + 0.4 * scale);
        // Taller towers gather toward the centre of the city.
        const double centre = std::exp(-std::pow((x - 0.95) / 0.35, 2.0));
        // Without the central boost a tower stays below 0.07 * scale; at x = 0.95 it can reach
        // 0.23 * scale, about 0.17 for the front row. The power of 1.5 keeps very tall towers
        // rare.
        const double height = scale * (random.uniform(0.025, 0.07) + 0.16 * centre * std::pow(random.uniform(), 1.5));
        // The braces evaluate from left to right, so the lit share is drawn before the spire. The
        // spire draw happens only for tall towers, so moving the 0.13 threshold changes every
        // later building too.
        list.push_back({x, x + width, height, lit * random.uniform(0.25, 1.0),
                        height > 0.13 * scale && random.uniform() < 0.5,
                        static_cast<std::uint32_t>(static_cast<std::size_t>(seed * 31u) + list.size())});
        // A step shorter than the width overlaps the next building by up to 30 percent; a longer
        // one leaves a gap of up to 5 percent.
        x += width * random.uniform(0.7, 1.05);
    }
    return list;
}

double hill_height(double x) {
    return kWaterline + 0.045 + 0.05 * fbm(x * 1.8, 4, kSeed + 1) + 0.03 * smoothstep(1.2, 1.7, x);
}

class Harbour {
public:
    Harbour()
        : back_(make_buildings(kSeed + 10, 0.32, 1.52, 1.3, 0.35)),
          front_(make_buildings(kSeed + 20, 0.12, 1.7, 0.75, 0.45)),
          beacons_(beacons(), 0.03) {}

    Color shade(Vec2 p, double pixel) const {
        if (p.y >= kWaterline) return above_water(p, pixel);
        // The harbour: the city mirrored, shaken into streaks by small waves.
        const double depth = kWaterline - p.y;
        // Perspective: distance over the water grows as 1/depth, so waves crowd together toward
        // the far shore. The floor of 1e-4 avoids dividing by zero at the waterline.
        const double z = 0.03 / std::max(depth, 1e-4);
        const Vec2 surface{(p.x - kAspect / 2) * z * 2.0, z * 30.0};
        const double wave = fbm(Vec2{surface.x * 0.25, surface.y}, 4, kSeed + 2);
        // The shift is far stronger vertically than sideways, which draws lights out into upright
        // streaks. At depth 0.1 with wave 0.2, the sample moves up by 0.2 * 0.12 = 0.024, to y =
        // 0.464.
        const Vec2 mirrored{p.x + 0.002 * fbm(surface * 2.0, 2, kSeed + 3),
                            kWaterline + depth + wave * (0.07 + depth * 0.5)};
        Color c = above_water(mirrored, pixel) * 0.55;
        c = mix(c, hex(0x120c24), smoothstep(0.0, 0.34, depth) * 0.3);
        return c;
    }

private:
    Color above_water(Vec2 p, double pixel) const {
        const double s = (p.y - kWaterline) / (1.0 - kWaterline);
        Color c = gradient({{0.0, hex(0xe0789a)},
                            {0.08, hex(0xb0609e)},
                            {0.25, hex(0x73479a)},
                            {0.6, hex(0x3a2771)},
                            {1.0, hex(0x150f38)}},
                           s);
        // Long thin clouds, lit from below by the city.
        const double cloud = smoothstep(0.1, 0.6, fbm(Vec2{p.x * 1.2, s * 10.0}, 5, kSeed + 4)) *
                             std::exp(-std::pow((s - 0.35) / 0.18, 2.0));
        c = mix(c, mix(hex(0xc67aa6), hex(0x4a3480), smoothstep(0.2, 0.5, s)), cloud * 0.5);
        c += star_field(p, pixel, {0.0065, 0.12, 0.6, kSeed + 5}) * smoothstep(0.45, 0.95, s) * (1.0 - cloud);

        // Hills behind the city, speckled with the lights of the suburbs.
        const double hill = coverage(p.y - hill_height(p.x), pixel);
        if (hill > 0.0) {
            Color slope = mix(hex(0x3a2150), hex(0x5b2f62), smoothstep(hill_height(p.x), kWaterline, p.y));
            slope += star_field(p, pixel, {0.0035, 0.45, 0.9, kSeed + 6}) * hex(0xffc27a);
            c = mix(c, slope, hill);
        }
        // Haze glowing above the city.
        c += hex(0xff9a9a) *
             (0.12 * std::exp(-(p.y - kWaterline) / 0.06) * std::exp(-std::pow((p.x - 0.95) / 0.6, 2.0)));

        c = draw_buildings(c, back_, p, pixel, hex(0x2b1b45), 0.75);
        c = draw_buildings(c, front_, p, pixel, hex(0x150e26), 1.0);
        // Lights are added last and know nothing of the walls, so a back-row light is not hidden
        // by a front-row tower.
        return c + beacons_.at(p, pixel);
    }

    static Color draw_buildings(Color c, const Skyline& skyline, Vec2 p, double pixel, Color body, double light) {
        const Building* b = skyline.at(p);
        if (b == nullptr) return c;
        const double roof = kWaterline + b->height;
        const double sides = std::min(p.x - b->left, b->right - p.x);
        // The larger of the two signed distances is negative only inside both the roof line and
        // the side walls.
        const double cover = coverage(std::max(p.y - roof, -sides), pixel);
        // Lighter at the foot, where the streets glow.
        Color wall = mix(body * 1.6, body, smoothstep(kWaterline, kWaterline + 0.08, p.y));
        // Windows on a grid; each is on or off, warm or cool.
        constexpr double kColumn = 0.0055;
        constexpr double kFloor = 0.0078;
        const double wx = (p.x - b->left - 0.003) / kColumn;
        const double wy = (p.y - kWaterline - 0.004) / kFloor;
        // The cast below truncates toward zero, so without the tests for positive values a point
        // in the margin would count as column or floor 0.
        if (wx > 0.0 && wy > 0.0 && p.x < b->right - 0.003 && p.y < roof - 0.006) {
            const auto col = static_cast<std::int64_t>(wx);
            const auto floor = static_cast<std::int64_t>(wy);
            // Hashing the cell instead of drawing a random number gives every pixel of a window,
            // and its reflection, the same answer.
            const double u = hash01(col, floor, b->seed);
            if (u < b->lit) {
                // Offset from the middle of the cell. A point 0.0155 from the left wall has wx =
                // 2.27, so it is in column 2 at in.x = -0.00125, just within the pane's half-width
                // of 0.0014.
                const Vec2 in{(wx - col - 0.5) * kColumn, (wy - floor - 0.5) * kFloor};
                const double pane = coverage(std::max(std::abs(in.x) - 0.0014, std::abs(in.y) - 0.0022), pixel);
                const double warmth = hash01(col, floor, b->seed + 1);
                const Color lamp = warmth < 0.75 ? hex(0xffc46e) : hex(0xd6e6ff);
                wall = mix(wall, lamp * (light * (0.6 + 0.8 * hash01(col, floor, b->seed + 2))), pane);
            }
        }
        if (b->spire) {
            // A mast on the roof.
            const double centre = (b->left + b->right) / 2.0;
            const double mast = coverage(
                std::max(std::abs(p.x - centre) - 0.0009, std::max(roof - 0.001 - p.y, p.y - roof - 0.03)), pixel);
            return mix(mix(c, wall, cover), body, mast);
        }
        return mix(c, wall, cover);
    }

    std::vector<PointLight> beacons() const {
        // Red lights on the masts, and a few bright street lamps along the quay.
        std::vector<PointLight> lights;
        // Pointers, because a braced list of Skylines would copy both rows.
        for (const Skyline* skyline : {&back_, &front_}) {
            for (const Building& b : skyline->buildings_) {
                if (!b.spire) continue;
                lights.push_back({{(b.left + b.right) / 2.0, kWaterline + b.height + 0.03},
                                  hex(0xff4a3a) * 1.2,
                                  0.0016,
                                  0.02,
                                  0.15,
                                  1.0,
                                  false});
            }
        }
        Random random(kSeed + 30);
        for (double x = 0.17; x < 1.68; x += random.uniform(0.02, 0.05)) {
            lights.push_back(
                {{x, kWaterline + 0.004}, hex(0xffd090) * random.uniform(0.8, 1.6), 0.0013, 0.018, 0.2, 1.0, false});
        }
        return lights;
    }

    // Members are initialised in declaration order and `beacons()` reads both rows, so they must
    // stay above `beacons_`.
    Skyline back_;
    Skyline front_;
    PointLights beacons_;
};

}  // namespace

SlideRecipe city_under_violet_sky() {
    // Built once and shared by the returned function and its copies, which keeps the scene alive
    // as long as any of them exists.
    auto harbour = std::make_shared<const Harbour>();
    return {[harbour](Vec2 p, double pixel) { return harbour->shade(p, pixel); },
            FilmFinish{.grain = 0.15, .grain_floor = 0.35, .seed = 707}, 1};
}

}  // namespace picgen
