/*
 * Computes parts of a picture one point at a time: colour ramps, stars, glowing lights and tree
 * silhouettes. The free functions hold no state; each answer follows from its arguments alone,
 * with hashes and noise keyed by seeds, so neighbouring pixels agree on the same shape. The two
 * classes do their sorting or bucketing once in the constructor, and their const queries then look
 * only at items near the point. Sizes are in picture units, and `pixel` widens edges and small
 * spots to suit the resolution.
 */
#include "scenery.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace picgen {

Color gradient(std::initializer_list<GradientStop> stops, double t) {
    // The first stop is read without a check, so the list must hold at least one. A t before the
    // first stop or past the last takes that end's colour.
    const GradientStop* previous = stops.begin();
    if (t <= previous->at) return previous->color;
    for (const GradientStop* s = stops.begin() + 1; s != stops.end(); ++s) {
        if (t <= s->at) return mix(previous->color, s->color, smoothstep(previous->at, s->at, t));
        previous = s;
    }
    return previous->color;
}

Color star_field(Vec2 p, double pixel, const StarFieldStyle& style) {
    const double gx = p.x / style.cell;
    const double gy = p.y / style.cell;
    const auto cx = static_cast<std::int64_t>(std::floor(gx));
    const auto cy = static_cast<std::int64_t>(std::floor(gy));
    // The hash depends only on the square and the seed, so every pixel in a square sees the same
    // star or none. Seeds up to seed + 4 are drawn on below; fields meant to be independent need
    // seeds at least 5 apart.
    if (hash01(cx, cy, style.seed) >= style.density) return {};
    // Keep each star well inside its square so no neighbour needs checking.
    const double ox = 0.2 + 0.6 * hash01(cx, cy, style.seed + 1);
    const double oy = 0.2 + 0.6 * hash01(cx, cy, style.seed + 2);
    const Vec2 d{(gx - cx - ox) * style.cell, (gy - cy - oy) * style.cell};
    // Few bright stars, many faint ones.
    const double u = hash01(cx, cy, style.seed + 3);
    // The sixth power keeps most stars dim: u = 0.5 gives about 0.22, while u near 1 gives about
    // 2.9.
    const double magnitude = std::pow(u, 6.0) * 2.6 + 0.05 + 0.25 * u;
    const double sigma = pixel * (0.5 + 0.45 * u);
    const double spot = std::exp(-dot(d, d) / (2.0 * sigma * sigma));
    const double warmth = hash01(cx, cy, style.seed + 4);
    const Color tint = warmth < 0.3 ? hex(0xffe2c0) : (warmth > 0.8 ? hex(0xc4d4ff) : hex(0xf4f2ff));
    return tint * (spot * magnitude * style.brightness);
}

// Enters each light in every grid square its bounding box touches, so a query reads a single
// bucket. The boxes use reach across and reach * stretch upward, which must match the cutoff in
// at(). `cell` must be positive.
PointLights::PointLights(std::vector<PointLight> lights, double cell) : lights_(std::move(lights)), cell_(cell) {
    if (lights_.empty()) return;
    double min_x = 1e9, min_y = 1e9, max_x = -1e9, max_y = -1e9;
    for (const PointLight& l : lights_) {
        min_x = std::min(min_x, l.centre.x - l.reach);
        max_x = std::max(max_x, l.centre.x + l.reach);
        min_y = std::min(min_y, l.centre.y - l.reach * l.stretch);
        max_y = std::max(max_y, l.centre.y + l.reach * l.stretch);
    }
    origin_ = {min_x, min_y};
    // The extra column holds a box edge that lands exactly on a boundary: a width of 1 with cell
    // 0.25 gives ceil 4, yet the right edge has index 4 and needs a fifth column.
    columns_ = static_cast<int>(std::ceil((max_x - min_x) / cell_)) + 1;
    rows_ = static_cast<int>(std::ceil((max_y - min_y) / cell_)) + 1;
    buckets_.resize(static_cast<std::size_t>(columns_) * rows_);
    for (std::uint32_t i = 0; i < lights_.size(); ++i) {
        const PointLight& l = lights_[i];
        const int x0 = static_cast<int>((l.centre.x - l.reach - origin_.x) / cell_);
        const int x1 = static_cast<int>((l.centre.x + l.reach - origin_.x) / cell_);
        const int y0 = static_cast<int>((l.centre.y - l.reach * l.stretch - origin_.y) / cell_);
        const int y1 = static_cast<int>((l.centre.y + l.reach * l.stretch - origin_.y) / cell_);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) buckets_[static_cast<std::size_t>(y) * columns_ + x].push_back(i);
    }
}

Color PointLights::at(Vec2 p, double pixel) const {
    if (lights_.empty()) return {};
    // Floor, not a plain cast, which would turn -0.5 into 0 and let points just outside the grid
    // read its first squares.
    const int x = static_cast<int>(std::floor((p.x - origin_.x) / cell_));
    const int y = static_cast<int>(std::floor((p.y - origin_.y) / cell_));
    if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return {};
    Color sum;
    for (std::uint32_t i : buckets_[static_cast<std::size_t>(y) * columns_ + x]) {
        const PointLight& l = lights_[i];
        const Vec2 d{p.x - l.centre.x, (p.y - l.centre.y) / l.stretch};
        const double r = length(d);
        if (r >= l.reach) continue;
        const double fade = 1.0 - smoothstep(l.reach * 0.5, l.reach, r);
        double intensity = 0.0;
        if (l.disc) {
            // Out-of-focus light: an even disc with a slightly brighter rim.
            const double edge = coverage(r - l.core, std::max(pixel * 1.5, l.core * 0.08));
            intensity = edge * (0.75 + 0.25 * smoothstep(l.core * 0.6, l.core, r)) +
                        l.halo * std::exp(-std::max(r - l.core, 0.0) / (l.reach * 0.25)) * fade;
        } else {
            // A core smaller than 0.6 pixel is widened and dimmed by the ratio of areas, so it
            // neither flickers between pixels nor gains light. Core 0.001 at pixel 0.005 becomes
            // 0.003 with a peak of 1/9.
            const double core = std::max(l.core, pixel * 0.6);
            intensity = std::exp(-(r * r) / (core * core)) * (l.core * l.core) / (core * core) +
                        l.halo * std::exp(-r / (l.reach * 0.2)) * fade;
        }
        sum += l.color * intensity;
    }
    return sum;
}

double conifer_cover(const Conifer& tree, Vec2 p, double pixel) {
    const double t = (p.y - tree.base.y) / tree.height;
    if (t < -0.02 || t > 1.0) return 0.0;
    const double dx = std::abs(p.x - tree.base.x);
    // The same 1.3 margin is used for widest_ in ConiferRow; change both together, or the row
    // search may miss branches.
    if (dx > tree.half_width * 1.3) return 0.0;
    // A short trunk below the first branches.
    if (t < 0.06) return coverage(dx - tree.half_width * 0.09, pixel);
    const double u = (t - 0.06) / 0.94;
    // The seed picks between 9 and 13 tiers. Phase climbs from 0 to 1 within each, so with 10
    // tiers u = 0.25 lies halfway up the third.
    const double tiers = 9.0 + 4.0 * hash01(static_cast<std::int64_t>(tree.seed), 0, 77);
    const double phase = u * tiers - std::floor(u * tiers);
    // Each tier hangs widest at its bottom; the tip is a fine spike.
    const double sweep = std::pow(1.0 - phase, 1.7);
    const double taper = std::pow(1.0 - u, 1.05);
    const double ragged = 0.16 * gradient_noise(u * 70.0 + (tree.seed % 97) * 0.37, tree.seed);
    const double width = tree.half_width * taper * (0.45 + 0.55 * sweep + ragged) + tree.half_width * 0.04;
    return coverage(dx - width, pixel);
}

ConiferRow::ConiferRow(std::vector<Conifer> trees) : trees_(std::move(trees)) {
    std::sort(trees_.begin(), trees_.end(), [](const Conifer& a, const Conifer& b) { return a.base.x < b.base.x; });
    for (const Conifer& t : trees_) widest_ = std::max(widest_, t.half_width * 1.3);
}

double ConiferRow::cover(Vec2 p, double pixel) const {
    // A tree can reach p only if its base is within widest_ of p.x, so the scan starts at the
    // first such tree and stops past the last. This relies on the constructor's sort by base.x.
    auto first = std::lower_bound(trees_.begin(), trees_.end(), p.x - widest_,
                                  [](const Conifer& t, double x) { return t.base.x < x; });
    double best = 0.0;
    for (auto it = first; it != trees_.end() && it->base.x <= p.x + widest_; ++it) {
        // Overlapping trees take the maximum, not the sum, so coverage stays within one tree's
        // range.
        best = std::max(best, conifer_cover(*it, p, pixel));
        if (best >= 1.0) break;
    }
    return best;
}

}  // namespace picgen
