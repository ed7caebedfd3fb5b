/*
 * Turns lattice coordinates and a seed into repeatable pseudo-random values, then builds smooth
 * noise from them. The integer hash feeds hash01, which supplies a gradient for each lattice
 * point; gradient_noise blends the gradients around a position, and the fbm functions sum octaves
 * of that under different seeds. Only Random keeps state, a counter it hashes as a coordinate, so
 * its results depend on the order of calls.
 */
#include "noise.h"

#include <cmath>

namespace picgen {

std::uint32_t hash_u32(std::uint32_t x) {
    // A well-mixing 32-bit integer finaliser (xor-shift, multiply rounds).
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Each 64-bit coordinate goes in as two halves with a hash round after each, so negative and very
// large cells also count in full and the order of x and y matters.
std::uint32_t hash_cell(std::int64_t x, std::int64_t y, std::uint32_t seed) {
    std::uint32_t h = hash_u32(seed ^ 0x9e3779b9u);
    h = hash_u32(h ^ static_cast<std::uint32_t>(x));
    h = hash_u32(h ^ static_cast<std::uint32_t>(x >> 32) ^ 0x85ebca6bu);
    h = hash_u32(h ^ static_cast<std::uint32_t>(y));
    return hash_u32(h ^ static_cast<std::uint32_t>(y >> 32) ^ 0xc2b2ae35u);
}

double hash01(std::int64_t x, std::int64_t y, std::uint32_t seed) {
    // Keeps the top 24 bits and divides by 2^24, so the largest result is 16777215/16777216, just
    // under 1.
    return static_cast<double>(hash_cell(x, y, seed) >> 8) * (1.0 / 16777216.0);
}

namespace {

// Slope and curvature are zero at t = 0 and t = 1, so neighbouring cells join without a visible
// crease.
double quintic(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

double gradient_1d(std::int64_t i, std::uint32_t seed) { return hash01(i, 0x51ed, seed) * 2.0 - 1.0; }

Vec2 gradient_2d(std::int64_t ix, std::int64_t iy, std::uint32_t seed) {
    const double angle = hash01(ix, iy, seed) * 2.0 * kPi;
    return {std::cos(angle), std::sin(angle)};
}

}  // namespace

double gradient_noise(double x, std::uint32_t seed) {
    // floor, unlike a plain cast, rounds down for negative x too: -0.25 gives cell -1 and t =
    // 0.75, which keeps t in [0, 1).
    const double fx = std::floor(x);
    const auto i = static_cast<std::int64_t>(fx);
    const double t = x - fx;
    const double a = gradient_1d(i, seed) * t;
    const double b = gradient_1d(i + 1, seed) * (t - 1.0);
    // Halfway between gradients 1 and -1, both a and b are 0.5, so doubling brings the peak to 1.
    // At whole x the result is 0.
    return mix(a, b, quintic(t)) * 2.0;
}

double gradient_noise(Vec2 p, std::uint32_t seed) {
    const double fx = std::floor(p.x);
    const double fy = std::floor(p.y);
    const auto ix = static_cast<std::int64_t>(fx);
    const auto iy = static_cast<std::int64_t>(fy);
    const Vec2 t{p.x - fx, p.y - fy};
    auto corner = [&](std::int64_t dx, std::int64_t dy) {
        return dot(gradient_2d(ix + dx, iy + dy, seed),
                   Vec2{t.x - static_cast<double>(dx), t.y - static_cast<double>(dy)});
    };
    const double u = quintic(t.x);
    const double v = quintic(t.y);
    const double bottom = mix(corner(0, 0), corner(1, 0), u);
    const double top = mix(corner(0, 1), corner(1, 1), u);
    return mix(bottom, top, v) * 1.4142135623730951;
}

double fbm(double x, int octaves, std::uint32_t seed, double gain) {
    double sum = 0.0;
    double amplitude = 1.0;
    double norm = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * gradient_noise(x, seed + 1013u * static_cast<std::uint32_t>(i));
        norm += amplitude;
        amplitude *= gain;
        // Without the shift, x = 0 would land on a lattice point in every octave, where the noise
        // is zero.
        x = x * 2.03 + 17.1;
    }
    // Needs at least one octave, as norm would otherwise be 0.
    return sum / norm;
}

double fbm(Vec2 p, int octaves, std::uint32_t seed, double gain) {
    double sum = 0.0;
    double amplitude = 1.0;
    double norm = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * gradient_noise(p, seed + 1013u * static_cast<std::uint32_t>(i));
        norm += amplitude;
        amplitude *= gain;
        // Turn each octave a little so the lattice axes never line up.
        p = rotated(p, 0.62) * 2.03 + Vec2{13.7, 5.3};
    }
    return sum / norm;
}

double ridged_fbm(double x, int octaves, std::uint32_t seed, double gain) {
    double sum = 0.0;
    double amplitude = 1.0;
    double norm = 0.0;
    for (int i = 0; i < octaves; ++i) {
        // Zero crossings of the noise become crests of height 1, and squaring n narrows them.
        const double n = 1.0 - std::abs(gradient_noise(x, seed + 7919u * static_cast<std::uint32_t>(i)));
        sum += amplitude * n * n;
        norm += amplitude;
        amplitude *= gain;
        x = x * 2.07 + 31.4;
    }
    return sum / norm;
}

double Random::uniform() {
    const std::uint32_t h = hash_cell(counter_++, 0, state_);
    return static_cast<double>(h >> 8) * (1.0 / 16777216.0);
}

}  // namespace picgen
