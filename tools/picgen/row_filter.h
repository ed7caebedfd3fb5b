// The five PNG scanline filters and the per-row choice among them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace picgen {

enum class RowFilter : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

inline constexpr RowFilter kAllRowFilters[] = {RowFilter::None, RowFilter::Sub, RowFilter::Up, RowFilter::Average,
                                               RowFilter::Paeth};

// Writes `row` filtered with `filter` into `out` (same length as `row`).
// `previous` is the unfiltered row above (all zero for the first row);
// `bytes_per_pixel` is the distance to the byte of the pixel to the left.
void apply_row_filter(RowFilter filter, std::span<const std::uint8_t> previous, std::span<const std::uint8_t> row,
                      std::size_t bytes_per_pixel, std::span<std::uint8_t> out);

// The filter whose output has the smallest sum of absolute signed bytes, the
// usual estimate of which filter deflate will compress best. Ties go to the
// lower filter number. `scratch` must be as long as `row`.
RowFilter choose_row_filter(std::span<const std::uint8_t> previous, std::span<const std::uint8_t> row,
                            std::size_t bytes_per_pixel, std::span<std::uint8_t> scratch);

}  // namespace picgen
