// Turns linear-light colour into 8-bit display values: highlight roll-off,
// gamma encoding, and film grain that doubles as dither against banding.
#pragma once

#include <array>
#include <cstdint>

#include "color.h"

namespace picgen {

struct FilmFinish {
    // Grain strength in 8-bit steps (standard deviation) in the mid-tones.
    double grain = 1.0;
    // Fraction of that strength left in the deepest shadows and highlights.
    double grain_floor = 0.35;
    // Independent noise per channel (standard deviation in 8-bit steps).
    double dither = 0.0;
    // Roll highlights off smoothly (for scenes with light brighter than
    // white); off, values are simply clipped and white stays pure white.
    // Round through a fixed 8 x 8 threshold pattern instead of to nearest.
    bool ordered_dither = true;
    std::uint32_t seed = 1;
    bool roll_off = true;
};

// Compresses values above 1 smoothly and lets very hot light drift toward
// white, the way bright lamps look on film rather than clipping per channel.
Color roll_off_highlights(Color linear);

double encode_for_display(double linear);

std::array<std::uint8_t, 3> develop_pixel(Color linear, std::uint32_t x, std::uint32_t y, const FilmFinish& finish);

}  // namespace picgen
