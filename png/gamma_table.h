// The gAMA mapping: each 8-bit colour sample v becomes
// round(255 * (v / 255) ^ (1 / (gamma / 100000 * 2.2))), i.e. from the
// file's encoding gamma to a display gamma of 2.2. One table per picture.
#pragma once

#include <array>
#include <cstdint>

namespace png {

using GammaTable = std::array<std::uint8_t, 256>;

// `file_gamma` is the gAMA chunk's value (gamma * 100000); it must not be 0.
GammaTable make_gamma_table(std::uint32_t file_gamma);

// True when the table maps every value to itself (gAMA 45454 or 45455, the
// common sRGB-like files), so that mapping can be skipped.
bool is_identity(const GammaTable& table);

}  // namespace png
