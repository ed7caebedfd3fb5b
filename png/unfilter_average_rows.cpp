// Four Average scanlines at once. A single Average scanline is a chain from
// pixel to pixel (each pixel needs the one on its left), three operations
// long, which leaves most of the processor idle. Here four rows run side by
// side in one register, row k in bytes 4k..4k+3, each one pixel behind the
// row above it: at step s row k unfilters its pixel s - k, whose upper
// neighbour is the pixel row k - 1 finished at the step before, still in the
// register. One chain then finishes four pixels.
#include <cstring>

#include "png/unfilter.h"

#include "png/sse2_pixels.h"
#include "png/sse2_predictors.h"

#if !defined(__SSE2__)
#error "this file is compiled for SSE2 (see png/CMakeLists.txt)"
#endif

namespace png {
namespace {

constexpr unsigned kRows = 4;

using sse2::load_bytes;
using sse2::store4;

// Four pixels, one per row, into one register (row k in bytes 4k..4k+3).
inline __m128i gather(__m128i r0, __m128i r1, __m128i r2, __m128i r3) {
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(r0, r1), _mm_unpacklo_epi32(r2, r3));
}

template <unsigned Stride>
class AverageRows {
public:
    AverageRows(const std::uint8_t* const src[4], std::uint8_t* const dst[4], const std::uint8_t* prior, std::size_t n)
        : src_{src[0], src[1], src[2], src[3]},
          dst_{dst[0], dst[1], dst[2], dst[3]},
          prior_(prior),
          pixels_(n / Stride) {}

    void run() {
        // While rows start (the first three steps) and finish (the last
        // three and the step where row 0 reaches its last pixel), some rows
        // have no pixel at the step, and last pixels are moved with exact
        // sizes; in between every row has a pixel with four bytes behind it.
        const std::size_t first_full = kRows - 1;
        const std::size_t end_full = pixels_ > 1 ? pixels_ - 1 : 0;
        std::size_t s = 0;
        for (; s < first_full && s < pixels_ + kRows - 1; ++s) edge_step(s);
        for (; s < end_full; ++s) full_step(s);
        for (; s < pixels_ + kRows - 1; ++s) edge_step(s);
    }

private:
    // The step's result: raw + floor((left + above) / 2) in every byte, the
    // left pixels being the register itself and the upper ones the register
    // moved one row down, with row 0's from the prior scanline.
    __m128i advance(__m128i raw, __m128i prior_pixel) const {
        const __m128i above = _mm_or_si128(_mm_slli_si128(state_, 4), prior_pixel);
        return sse2::average_step(raw, state_, above);
    }

    void full_step(std::size_t s) {
        const std::size_t at = s * Stride;
        constexpr std::size_t back = Stride;  // one pixel per row further down
        const __m128i raw = gather(load_bytes(src_[0] + at, 4), load_bytes(src_[1] + at - back, 4),
                                   load_bytes(src_[2] + at - 2 * back, 4), load_bytes(src_[3] + at - 3 * back, 4));
        state_ = advance(raw, load_bytes(prior_ + at, 4));
        // With 3-byte pixels the fourth byte stored is the row's next pixel's
        // place, written over at the row's next step.
        store4(dst_[0] + at, state_);
        store4(dst_[1] + at - back, _mm_srli_si128(state_, 4));
        store4(dst_[2] + at - 2 * back, _mm_srli_si128(state_, 8));
        store4(dst_[3] + at - 3 * back, _mm_srli_si128(state_, 12));
    }

    // Rows without a pixel at this step read nothing, write nothing and keep
    // zeros in their bytes, so that each row starts with nothing on its left.
    void edge_step(std::size_t s) {
        __m128i raw_of[kRows];
        alignas(16) std::uint8_t keep[16] = {};
        for (unsigned k = 0; k < kRows; ++k) {
            raw_of[k] = _mm_setzero_si128();
            if (s < k || s - k >= pixels_) continue;
            raw_of[k] = load_bytes(src_[k] + std::size_t{s - k} * Stride, Stride);
            std::memset(keep + std::size_t{4} * k, 0xFF, 4);
        }
        const __m128i prior_pixel = s < pixels_ ? load_bytes(prior_ + s * Stride, Stride) : _mm_setzero_si128();
        const __m128i result = advance(gather(raw_of[0], raw_of[1], raw_of[2], raw_of[3]), prior_pixel);
        state_ = _mm_and_si128(result, _mm_load_si128(reinterpret_cast<const __m128i*>(keep)));
        alignas(16) std::uint8_t lanes[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), state_);
        for (unsigned k = 0; k < kRows; ++k) {
            if (s < k || s - k >= pixels_) continue;
            std::memcpy(dst_[k] + std::size_t{s - k} * Stride, lanes + std::size_t{4} * k, Stride);
        }
    }

    const std::uint8_t* src_[kRows];
    std::uint8_t* dst_[kRows];
    const std::uint8_t* prior_;
    std::size_t pixels_;
    __m128i state_ = _mm_setzero_si128();
};

}  // namespace

void unfilter_average_rows4_sse2(const std::uint8_t* const src[4], std::uint8_t* const dst[4],
                                 const std::uint8_t* prior, std::size_t n, unsigned stride) {
    if (stride == 3) AverageRows<3>(src, dst, prior, n).run();
    else AverageRows<4>(src, dst, prior, n).run();
}

}  // namespace png
