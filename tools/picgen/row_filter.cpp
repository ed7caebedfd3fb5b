/*
 * Replaces each byte of a scanline by its difference from a prediction made from neighbouring
 * bytes, so that smooth areas turn into small numbers. choose_row_filter tries every filter
 * through apply_row_filter and returns the cheapest. Its scratch buffer ends up holding the last
 * filter tried, so the caller must apply the chosen one again.
 */
#include "row_filter.h"

#include <cstdlib>
#include <limits>

namespace picgen {
namespace {

// The order of the ties is part of the PNG format, and decoders repeat it. Left 100, up 120 and
// up_left 110 give an estimate of 110, so up_left is chosen.
std::uint8_t paeth_predictor(int left, int up, int up_left) {
    const int estimate = left + up - up_left;
    const int to_left = std::abs(estimate - left);
    const int to_up = std::abs(estimate - up);
    const int to_up_left = std::abs(estimate - up_left);
    if (to_left <= to_up && to_left <= to_up_left) return static_cast<std::uint8_t>(left);
    if (to_up <= to_up_left) return static_cast<std::uint8_t>(up);
    return static_cast<std::uint8_t>(up_left);
}

}  // namespace

void apply_row_filter(RowFilter filter, std::span<const std::uint8_t> previous, std::span<const std::uint8_t> row,
                      std::size_t bytes_per_pixel, std::span<std::uint8_t> out) {
    const std::size_t n = row.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int left = i >= bytes_per_pixel ? row[i - bytes_per_pixel] : 0;
        const int up = previous[i];
        const int up_left = i >= bytes_per_pixel ? previous[i - bytes_per_pixel] : 0;
        int predicted = 0;
        switch (filter) {
        case RowFilter::None: predicted = 0; break;
        case RowFilter::Sub: predicted = left; break;
        case RowFilter::Up: predicted = up; break;
        // The sum is an int, so 200 and 101 give 150 without wrapping at 256.
        case RowFilter::Average: predicted = (left + up) / 2; break;
        case RowFilter::Paeth: predicted = paeth_predictor(left, up, up_left); break;
        }
        // Wraps modulo 256: 5 - 10 is stored as 251, and adding 10 back gives 5.
        out[i] = static_cast<std::uint8_t>(row[i] - predicted);
    }
}

RowFilter choose_row_filter(std::span<const std::uint8_t> previous, std::span<const std::uint8_t> row,
                            std::size_t bytes_per_pixel, std::span<std::uint8_t> scratch) {
    RowFilter best = RowFilter::None;
    std::uint64_t best_cost = std::numeric_limits<std::uint64_t>::max();
    for (RowFilter filter : kAllRowFilters) {
        apply_row_filter(filter, previous, row, bytes_per_pixel, scratch);
        std::uint64_t cost = 0;
        // Read as signed, 251 costs 5, so small negative differences count as cheap.
        for (std::uint8_t byte : scratch) cost += static_cast<std::uint64_t>(std::abs(static_cast<std::int8_t>(byte)));
        if (cost < best_cost) {
            best_cost = cost;
            best = filter;
        }
    }
    return best;
}

}  // namespace picgen
