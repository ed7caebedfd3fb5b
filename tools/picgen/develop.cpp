#include "develop.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace picgen {
namespace {

constexpr double kKnee = 0.75;

double roll_off(double v) {
    if (v <= kKnee) return v;
    const double room = 1.0 - kKnee;
    return kKnee + room * (1.0 - std::exp(-(v - kKnee) / room));
}

// Roughly Gaussian noise with unit deviation from three uniform numbers.
double grain_noise(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    const std::uint32_t h = hash_cell(x, y, seed);
    const std::uint32_t h2 = hash_u32(h);
    const double a = static_cast<double>(h & 0xffffu) / 65535.0;
    const double b = static_cast<double>(h >> 16) / 65535.0;
    const double c = static_cast<double>(h2 & 0xffffu) / 65535.0;
    return (a + b + c - 1.5) * 2.0;
}

// Ordered dither thresholds in [0, 1): an 8 x 8 Bayer matrix. A fixed
// pattern breaks up bands as well as random dither does, but repeats, so
// deflate can still find matches in smooth gradients.
double ordered_threshold(std::uint32_t x, std::uint32_t y) {
    static constexpr std::uint8_t kBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                                  {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                                  {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                                  {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    return (kBayer[y & 7][x & 7] + 0.5) / 64.0;
}

}  // namespace

Color roll_off_highlights(Color linear) {
    const double peak = std::max({linear.r, linear.g, linear.b, 0.0});
    if (peak <= kKnee) return {std::max(linear.r, 0.0), std::max(linear.g, 0.0), std::max(linear.b, 0.0)};
    const double squeezed = roll_off(peak);
    Color c{std::max(linear.r, 0.0), std::max(linear.g, 0.0), std::max(linear.b, 0.0)};
    c = c * (squeezed / peak);
    // Energy above the knee bleaches the colour toward white.
    const double bleach = clamp01((peak - kKnee) / 3.0);
    return mix(c, grey(squeezed), bleach);
}

double encode_for_display(double linear) { return std::pow(clamp01(linear), 1.0 / kDisplayGamma); }

std::array<std::uint8_t, 3> develop_pixel(Color linear, std::uint32_t x, std::uint32_t y, const FilmFinish& finish) {
    const Color c = finish.roll_off ? roll_off_highlights(linear) : linear;
    const double encoded[3] = {encode_for_display(c.r), encode_for_display(c.g), encode_for_display(c.b)};
    const double level = (encoded[0] + encoded[1] + encoded[2]) / 3.0;
    // Film grain is strongest in the mid-tones and fades toward black and white.
    const double midtone = 4.0 * level * (1.0 - level);
    const double strength = finish.grain * mix(finish.grain_floor, 1.0, midtone);
    const double shared = grain_noise(x, y, finish.seed) * strength;
    const double threshold = finish.ordered_dither ? ordered_threshold(x, y) : 0.5;
    std::array<std::uint8_t, 3> out{};
    for (int i = 0; i < 3; ++i) {
        // A little independent noise per channel keeps each channel free of bands.
        const double own =
            finish.dither > 0.0
                ? grain_noise(x, y, finish.seed + 101u * static_cast<std::uint32_t>(i + 1)) * finish.dither
                : 0.0;
        const double v = std::floor(encoded[i] * 255.0 + shared + own + threshold);
        out[i] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
    }
    return out;
}

}  // namespace picgen
