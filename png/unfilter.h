// Undoing PNG's per-scanline filters (None, Sub, Up, Average, Paeth).
//
// Each function reads one filtered scanline of `n` bytes (without its filter
// byte) at `src` and writes the unfiltered bytes at `dst`. `dst` is either
// `src` itself (in place) or lies before it, overlapping or not: every byte
// is read before any write can reach it, so a scanline may slide toward the
// start of its buffer while it is unfiltered. `prior` is the previous
// unfiltered scanline of the same pass (n bytes, not overlapping the
// source), all zeros for the first scanline. `stride` is the distance in
// bytes to the same byte of the pixel on the left (1 to 8).
#pragma once

#include <cstddef>
#include <cstdint>

namespace png {

enum class FilterType : std::uint8_t { none = 0, sub = 1, up = 2, average = 3, paeth = 4 };

inline bool is_filter_type(std::uint8_t value) { return value <= 4; }

// The plain byte-by-byte reference version.
void unfilter_row_scalar(FilterType type, const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prior,
                         std::size_t n, unsigned stride);

// The fastest version for this processor: SSE2 for Up and for Sub, Average
// and Paeth with 3- and 4-byte pixels where the processor has it (every
// x86-64 one; a 32-bit x86 one is asked at run time), the scalar one
// elsewhere.
void unfilter_row(FilterType type, const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prior, std::size_t n,
                  unsigned stride);

// Four consecutive Average scanlines of one pass, unfiltered together (four
// times the work a step from pixel to pixel; see the .cpp): row k is read
// from src[k] and written to dst[k], its prior being dst[k - 1] (row 0's:
// `prior`). A row's result may be written before its own source, sliding as
// with unfilter_row, but not in place and not over another row's source: the
// decoder, whose rows slide over each other, hands copies of the first three
// sources. `n` and `stride` as for unfilter_row.
void unfilter_average_rows4(const std::uint8_t* const src[4], std::uint8_t* const dst[4], const std::uint8_t* prior,
                            std::size_t n, unsigned stride);

// Two consecutive Paeth scanlines, unfiltered together in the same way
// (row 1 one pixel behind row 0), under the same rules: row 1 may slide over
// its own source, row 0's result may not be written over row 1's source nor
// row 1's over row 0's.
void unfilter_paeth_rows2(const std::uint8_t* const src[2], std::uint8_t* const dst[2], const std::uint8_t* prior,
                          std::size_t n, unsigned stride);

// Which of the two this process uses: "sse2" or "scalar".
const char* unfilter_implementation();

// The SSE2 code is built on every x86 target; on 32-bit x86 its files alone
// are compiled for SSE2, and only called after the processor said it has it.
#if defined(__x86_64__) || defined(__i386__)
#define PNG_UNFILTER_SSE2 1

// The SSE2 code on its own: Up for any stride; Sub, Average and Paeth for
// stride 3 and 4 with n a multiple of the stride (the caller checks, and
// checks that the processor has SSE2). Exposed for the tests that hold it
// against the scalar version.
void unfilter_row_sse2(FilterType type, const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prior,
                       std::size_t n, unsigned stride);
void unfilter_average_rows4_sse2(const std::uint8_t* const src[4], std::uint8_t* const dst[4],
                                 const std::uint8_t* prior, std::size_t n, unsigned stride);
void unfilter_paeth_rows2_sse2(const std::uint8_t* const src[2], std::uint8_t* const dst[2], const std::uint8_t* prior,
                               std::size_t n, unsigned stride);
#endif

}  // namespace png
