/*
 * Turns a gAMA value into a 256-entry lookup table and tells whether applying a table would change
 * anything.
 */
#include "png/gamma_table.h"

#include <cmath>

namespace png {

GammaTable make_gamma_table(std::uint32_t file_gamma) {
    // For file_gamma 100000 the exponent is 1 / 2.2, which maps 128 to 186.
    const double exponent = 1.0 / (static_cast<double>(file_gamma) / 100000.0 * 2.2);
    GammaTable table{};
    for (unsigned v = 0; v < 256; ++v) {
        const double mapped = 255.0 * std::pow(v / 255.0, exponent);
        table[v] = static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, mapped))));
    }
    return table;
}

bool is_identity(const GammaTable& table) {
    for (unsigned v = 0; v < 256; ++v)
        if (table[v] != v) return false;
    return true;
}

}  // namespace png
