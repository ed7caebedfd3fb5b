// Slide 3: the edge of a spruce forest at late dusk. A meadow runs up to
// the dark trees under a green-gold afterglow, and fireflies drift over the
// grass, a few of them close enough to blur into soft discs.
#include <cmath>
#include <memory>
#include <vector>

#include "noise.h"
#include "scenery.h"
#include "slides.h"

namespace picgen {
namespace {

constexpr double kAspect = 16.0 / 9.0;
constexpr double kTreeLine = 0.30;
constexpr std::uint32_t kSeed = 0x3f1e;

double meadow_height(double x) { return kTreeLine - 0.015 + 0.02 * fbm(x * 1.5, 3, kSeed + 1); }

double grass_height(double x) {
    // The near grass: a low bank with blades and seed heads against the meadow.
    const double bank = 0.075 + 0.035 * fbm(x * 2.0, 3, kSeed + 2);
    const double blades = 0.030 * std::pow(std::abs(gradient_noise(x * 420.0, kSeed + 3)), 3.0) +
                          0.018 * std::pow(std::abs(gradient_noise(x * 170.0, kSeed + 4)), 2.0);
    return bank + blades;
}

class ForestEdge {
public:
    ForestEdge() : far_row_(far_trees()), near_row_(near_trees()), fireflies_(fireflies(), 0.03) {}

    Color shade(Vec2 p, double pixel) const {
        Color c = sky(p, pixel);

        // The far forest, softened by the evening air.
        const double far = far_row_.cover(p, pixel);
        c = mix(c, mix(hex(0x2d4a5e), sky(Vec2{p.x, kTreeLine + 0.03}, pixel), 0.25), far);
        // Mist between far and near trees.
        const double mist = std::exp(-std::max(p.y - kTreeLine, 0.0) / 0.05);
        c = mix(c, hex(0x6f8c92), 0.35 * mist * (0.6 + 0.4 * fbm(Vec2{p.x * 2.5, p.y * 12.0}, 3, kSeed + 5)));

        // The near forest, almost black.
        const double near = near_row_.cover(p, pixel);
        c = mix(c, hex(0x081017), near);

        // The meadow, lit faintly by the sky and hazy toward the trees.
        const double meadow_top = meadow_height(p.x);
        if (p.y < meadow_top + pixel) {
            const double cover = coverage(p.y - meadow_top, pixel);
            const double distance = clamp01((meadow_top - p.y) / meadow_top);
            Color ground = mix(hex(0x2e4748), hex(0x08110f), std::pow(distance, 0.45));
            const double texture = fbm(Vec2{p.x * 40.0, p.y * 160.0}, 3, kSeed + 6);
            ground = ground * (1.0 + 0.12 * texture * (1.0 - distance));
            c = mix(c, ground, cover);
        }

        // The near grass in silhouette.
        const double grass = coverage(p.y - grass_height(p.x), pixel);
        c = mix(c, hex(0x050a0b), grass);

        return c + fireflies_.at(p, pixel);
    }

private:
    static Color sky(Vec2 p, double pixel) {
        const double s = (p.y - kTreeLine) / (1.0 - kTreeLine);
        Color c = gradient({{0.0, hex(0xc9c58e)},
                            {0.10, hex(0x9fb49a)},
                            {0.30, hex(0x557d93)},
                            {0.62, hex(0x22405f)},
                            {1.0, hex(0x0b1730)}},
                           s);
        c += hex(0xf0c880) * (0.18 * std::exp(-s / 0.12) * std::exp(-std::abs(p.x - 0.95) / 0.5));
        c += star_field(p, pixel, {0.0065, 0.12, 0.6, kSeed + 7}) * smoothstep(0.45, 0.95, s);
        return c;
    }

    static std::vector<Conifer> far_trees() {
        Random random(kSeed + 10);
        std::vector<Conifer> trees;
        for (double x = -0.02; x < kAspect + 0.02; x += random.uniform(0.006, 0.016)) {
            const double h = random.uniform(0.05, 0.11) * (1.0 + 0.4 * fbm(x * 3.0, 2, kSeed + 11));
            trees.push_back({{x, kTreeLine - 0.03}, h + 0.02, h * 0.2, static_cast<std::uint32_t>(trees.size() + 1)});
        }
        return trees;
    }

    static std::vector<Conifer> near_trees() {
        // Tall spruces gather at both sides and leave the middle open.
        Random random(kSeed + 20);
        std::vector<Conifer> trees;
        for (double x = -0.04; x < kAspect + 0.05; x += random.uniform(0.025, 0.06)) {
            const double centre = std::abs(x - 0.98) / 0.9;
            const double tall = smoothstep(0.25, 0.95, centre);
            if (tall < 0.05 && random.uniform() < 0.7) continue;
            const double h = (0.14 + 0.62 * tall) * random.uniform(0.75, 1.1);
            trees.push_back({{x, kTreeLine - 0.06},
                             h + 0.04,
                             h * random.uniform(0.15, 0.2),
                             static_cast<std::uint32_t>(1000 + trees.size())});
        }
        return trees;
    }

    static std::vector<PointLight> fireflies() {
        Random random(kSeed + 30);
        std::vector<PointLight> lights;
        const Color warm = hex(0xffd46a);
        const Color green = hex(0xd6ff6e);
        for (int i = 0; i < 260; ++i) {
            const double x = random.uniform(0.02, kAspect - 0.02);
            // Most hover low over the meadow and along the trees.
            const double y = 0.08 + 0.36 * std::pow(random.uniform(), 1.5);
            const double brightness = 0.25 + 1.6 * std::pow(random.uniform(), 3.0);
            const Color color = mix(warm, green, random.uniform());
            lights.push_back(
                {{x, y}, color * brightness * 2.0, 0.0012 + 0.0012 * random.uniform(), 0.03, 0.10, 1.0, false});
        }
        for (int i = 0; i < 9; ++i) {
            // Close to the lens: large, dim, out-of-focus discs.
            const double x = random.uniform(0.05, kAspect - 0.05);
            const double y = random.uniform(0.05, 0.55);
            const double size = random.uniform(0.012, 0.03);
            lights.push_back({{x, y},
                              mix(warm, green, random.uniform()) * random.uniform(0.10, 0.22),
                              size,
                              size * 1.8,
                              0.2,
                              1.0,
                              true});
        }
        return lights;
    }

    ConiferRow far_row_;
    ConiferRow near_row_;
    PointLights fireflies_;
};

}  // namespace

SlideRecipe fireflies_at_forest_edge() {
    auto scene = std::make_shared<const ForestEdge>();
    return {[scene](Vec2 p, double pixel) { return scene->shade(p, pixel); },
            FilmFinish{.grain = 0.0, .grain_floor = 0.35, .seed = 303}, 1};
}

}  // namespace picgen
