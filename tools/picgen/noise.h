// Deterministic hashing and smooth noise. Everything is a pure function of
// its coordinates and seed, so pictures are the same on every run and every
// thread split.
#pragma once

#include <cstdint>

#include "math2d.h"

namespace picgen {

std::uint32_t hash_u32(std::uint32_t x);
std::uint32_t hash_cell(std::int64_t x, std::int64_t y, std::uint32_t seed);

// Uniform in [0, 1) for an integer lattice point.
double hash01(std::int64_t x, std::int64_t y, std::uint32_t seed);

// Smooth gradient noise, roughly in [-1, 1].
double gradient_noise(double x, std::uint32_t seed);
double gradient_noise(Vec2 p, std::uint32_t seed);

// Sums of noise octaves (each twice the frequency and `gain` times the
// amplitude of the last), normalised to roughly [-1, 1].
double fbm(double x, int octaves, std::uint32_t seed, double gain = 0.5);
double fbm(Vec2 p, int octaves, std::uint32_t seed, double gain = 0.5);

// Sharp-crested octaves (1 - |noise|), in [0, 1]: mountain ridges, crests.
double ridged_fbm(double x, int octaves, std::uint32_t seed, double gain = 0.5);

// A small sequence of uniform numbers for placing things (stars, trees, lights).
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed) {}
    double uniform();  // [0, 1)
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    std::uint32_t state_;
    std::uint32_t counter_ = 0;
};

}  // namespace picgen
