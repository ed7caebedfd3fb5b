// Pieces the slides share: gradients, star fields, glowing points of light.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "color.h"
#include "math2d.h"

namespace picgen {

struct GradientStop {
    double at = 0.0;
    Color color;
};

// Smoothly blended colour between stops given in increasing order of `at`.
Color gradient(std::initializer_list<GradientStop> stops, double t);

struct StarFieldStyle {
    double cell = 0.006;    // one candidate star per square of this side
    double density = 0.35;  // chance that a square holds a star
    double brightness = 1.0;
    std::uint32_t seed = 1;
};

// Stars of varied brightness and warmth, each a tiny Gaussian spot.
// `visibility` scales them (fade toward the horizon or behind haze).
Color star_field(Vec2 p, double pixel, const StarFieldStyle& style);

// A point of light: a bright core and a wide halo that falls to nothing at
// `reach`. `stretch` > 1 draws it taller than wide (reflections in water).
struct PointLight {
    Vec2 centre;
    Color color;
    double core = 0.001;  // radius of the bright core
    double reach = 0.01;  // radius where the halo ends
    double halo = 0.3;    // halo brightness relative to the core
    double stretch = 1.0;
    bool disc = false;  // an out-of-focus disc instead of a glowing point
};

// Many point lights, found quickly through a grid over the picture.
class PointLights {
public:
    PointLights(std::vector<PointLight> lights, double cell);
    Color at(Vec2 p, double pixel) const;

private:
    std::vector<PointLight> lights_;
    double cell_;
    int columns_ = 0;
    int rows_ = 0;
    Vec2 origin_;
    std::vector<std::vector<std::uint32_t>> buckets_;
};

// A spruce in silhouette: tiers of drooping branches narrowing to the tip.
struct Conifer {
    Vec2 base;
    double height = 0.1;
    double half_width = 0.02;  // at the lowest tier
    std::uint32_t seed = 1;
};

// How much of the pixel at `p` the tree covers (0..1).
double conifer_cover(const Conifer& tree, Vec2 p, double pixel);

// A row of conifers sorted by x, queried for the most coverage at a point.
class ConiferRow {
public:
    explicit ConiferRow(std::vector<Conifer> trees);
    double cover(Vec2 p, double pixel) const;
    double widest() const { return widest_; }

private:
    std::vector<Conifer> trees_;
    double widest_ = 0.0;
};

}  // namespace picgen
