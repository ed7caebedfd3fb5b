/*
 * Picks the SSE2 or the scalar routine for each call, from the filter type, the pixel size and the
 * processor. Where the SSE2 code is not built, its branches drop out and everything runs scalar.
 * The multi-row functions fall back to rows_one_by_one, whose calls to unfilter_row make the
 * choice again for each row.
 */
#include "png/unfilter.h"

#include "png/cpu_features.h"

namespace png {
namespace {

// SSE2 handles whole 3- and 4-byte pixels.
bool vector_pixels(std::size_t n, unsigned stride) { return (stride == 3 || stride == 4) && n % stride == 0; }

bool use_sse2() {
#if PNG_UNFILTER_SSE2
    return cpu_has_sse2();
#else
    return false;
#endif
}

// A run of rows the plain way, each with the one above as its prior.
void rows_one_by_one(FilterType type, unsigned rows, const std::uint8_t* const src[], std::uint8_t* const dst[],
                     const std::uint8_t* prior, std::size_t n, unsigned stride) {
    // Rows must go in ascending order, since row k reads the finished dst[k - 1].
    for (unsigned k = 0; k < rows; ++k) unfilter_row(type, src[k], dst[k], k == 0 ? prior : dst[k - 1], n, stride);
}

}  // namespace

// Even with "sse2", None rows and, say, Paeth rows of stride 1 run scalar.
const char* unfilter_implementation() { return use_sse2() ? "sse2" : "scalar"; }

void unfilter_row(FilterType type, const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prior, std::size_t n,
                  unsigned stride) {
#if PNG_UNFILTER_SSE2
    // Up needs only the byte above, so any stride and length will do.
    if ((type == FilterType::up || (type != FilterType::none && vector_pixels(n, stride))) && use_sse2()) {
        unfilter_row_sse2(type, src, dst, prior, n, stride);
        return;
    }
#endif
    unfilter_row_scalar(type, src, dst, prior, n, stride);
}

void unfilter_average_rows4(const std::uint8_t* const src[4], std::uint8_t* const dst[4], const std::uint8_t* prior,
                            std::size_t n, unsigned stride) {
#if PNG_UNFILTER_SSE2
    // Stride 6 (16-bit RGB) fails this check and goes row by row.
    if (vector_pixels(n, stride) && use_sse2()) return unfilter_average_rows4_sse2(src, dst, prior, n, stride);
#endif
    rows_one_by_one(FilterType::average, 4, src, dst, prior, n, stride);
}

void unfilter_paeth_rows2(const std::uint8_t* const src[2], std::uint8_t* const dst[2], const std::uint8_t* prior,
                          std::size_t n, unsigned stride) {
#if PNG_UNFILTER_SSE2
    if (vector_pixels(n, stride) && use_sse2()) return unfilter_paeth_rows2_sse2(src, dst, prior, n, stride);
#endif
    rows_one_by_one(FilterType::paeth, 2, src, dst, prior, n, stride);
}

}  // namespace png
