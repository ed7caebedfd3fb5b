// Undoing PNG's per-scanline filters (None, Sub, Up, Average, Paeth).
//
// Each function works in place on one scanline (without its filter byte).
// `prior` is the previous scanline of the same pass, already unfiltered, and
// as long as `row`; for the first scanline of a pass it is all zeros.
// `stride` is the distance in bytes to the same byte of the pixel on the
// left (1 to 8).
#pragma once

#include <cstdint>
#include <span>

namespace png {

enum class FilterType : std::uint8_t { none = 0, sub = 1, up = 2, average = 3, paeth = 4 };

inline bool is_filter_type(std::uint8_t value) { return value <= 4; }

// The plain byte-by-byte reference version.
void unfilter_row_scalar(FilterType type, std::span<std::uint8_t> row, std::span<const std::uint8_t> prior,
                         unsigned stride);

// The fastest version for this build: SSE2 for 3- and 4-byte pixels where
// the compiler targets SSE2 (always on x86-64), else the scalar one.
void unfilter_row(FilterType type, std::span<std::uint8_t> row, std::span<const std::uint8_t> prior, unsigned stride);

#if defined(__SSE2__)
// SSE2 versions of Sub, Average and Paeth for 3- and 4-byte pixels (other
// filters and strides are not handled here). Exposed for the tests that
// hold them against the scalar version.
void unfilter_row_sse2(FilterType type, std::span<std::uint8_t> row, std::span<const std::uint8_t> prior,
                       unsigned stride);
#endif

}  // namespace png
