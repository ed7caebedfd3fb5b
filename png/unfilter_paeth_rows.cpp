// Two Paeth scanlines at once. Paeth works on 16-bit lanes, so one SSE2
// register holds one 4-byte pixel in its low half and has room for a second
// row's pixel in its high half. Row 1 runs one pixel behind row 0: at step s
// row 0 unfilters its pixel s and row 1 its pixel s - 1, whose upper
// neighbour (b) is the pixel row 0 finished at the step before and whose
// upper-left one (c) is the b of the step before that. One chain of
// operations then finishes two pixels.
#include <cstring>

#include "png/sse2_pixels.h"
#include "png/sse2_predictors.h"
#include "png/unfilter.h"

#if !defined(__SSE2__)
#error "this file is compiled for SSE2 (see png/CMakeLists.txt)"
#endif

namespace png {
namespace {

using sse2::load_bytes;
using sse2::store4;

template <unsigned Stride>
class PaethRows {
public:
    PaethRows(const std::uint8_t* const src[2], std::uint8_t* const dst[2], const std::uint8_t* prior, std::size_t n)
        : src_{src[0], src[1]}, dst_{dst[0], dst[1]}, prior_(prior), pixels_(n / Stride) {}

    void run() {
        // Step 0 has only row 0, the last step only row 1, and row 0's last
        // pixel is moved with its exact size; in between both rows have a
        // pixel with four bytes behind it.
        if (pixels_ == 0) return;
        edge_step(0);
        std::size_t s = 1;
        for (; s + 1 < pixels_; ++s) full_step(s);
        for (; s <= pixels_; ++s) edge_step(s);
    }

private:
    // Row 0's pixel and row 1's in one register of 16-bit lanes.
    static __m128i widen(__m128i row0, __m128i row1) {
        return _mm_unpacklo_epi8(_mm_unpacklo_epi32(row0, row1), _mm_setzero_si128());
    }

    // The step's result in 16-bit lanes. `prior_pixel` is row 0's upper
    // neighbour (16-bit lanes 0-3); row 1's is row 0's result from the step
    // before, in the low half of the register.
    __m128i advance(__m128i raw, __m128i prior_pixel) {
        const __m128i b = _mm_unpacklo_epi64(prior_pixel, state_);
        const __m128i c = previous_b_;
        previous_b_ = b;
        return sse2::paeth_step16(raw, state_, b, c);
    }

    void full_step(std::size_t s) {
        const std::size_t at = s * Stride;
        const __m128i raw = widen(load_bytes(src_[0] + at, 4), load_bytes(src_[1] + at - Stride, 4));
        state_ = advance(raw, widen(load_bytes(prior_ + at, 4), _mm_setzero_si128()));
        const __m128i bytes = _mm_packus_epi16(state_, state_);
        // With 3-byte pixels the fourth byte stored is the row's next pixel's
        // place, written over at the row's next step.
        store4(dst_[0] + at, bytes);
        store4(dst_[1] + at - Stride, _mm_srli_si128(bytes, 4));
    }

    // A row without a pixel at this step reads nothing, writes nothing and
    // keeps zeros in its lanes (nothing on the left of a row's first pixel).
    void edge_step(std::size_t s) {
        const bool row0 = s < pixels_;
        const bool row1 = s >= 1;  // s <= pixels_ always holds here
        const __m128i zero = _mm_setzero_si128();
        const __m128i raw = widen(row0 ? load_bytes(src_[0] + s * Stride, Stride) : zero,
                                  row1 ? load_bytes(src_[1] + (s - 1) * Stride, Stride) : zero);
        const __m128i prior_pixel = widen(row0 ? load_bytes(prior_ + s * Stride, Stride) : zero, zero);
        const __m128i keep = _mm_unpacklo_epi64(row0 ? _mm_set1_epi16(-1) : zero, row1 ? _mm_set1_epi16(-1) : zero);
        state_ = _mm_and_si128(advance(raw, prior_pixel), keep);
        alignas(16) std::uint8_t lanes[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), _mm_packus_epi16(state_, state_));
        if (row0) std::memcpy(dst_[0] + s * Stride, lanes, Stride);
        if (row1) std::memcpy(dst_[1] + (s - 1) * Stride, lanes + 4, Stride);
    }

    const std::uint8_t* src_[2];
    std::uint8_t* dst_[2];
    const std::uint8_t* prior_;
    std::size_t pixels_;
    __m128i state_ = _mm_setzero_si128();       // each row's last result: its left (a)
    __m128i previous_b_ = _mm_setzero_si128();  // the step before's b: this step's c
};

}  // namespace

void unfilter_paeth_rows2_sse2(const std::uint8_t* const src[2], std::uint8_t* const dst[2], const std::uint8_t* prior,
                               std::size_t n, unsigned stride) {
    if (stride == 3) PaethRows<3>(src, dst, prior, n).run();
    else PaethRows<4>(src, dst, prior, n).run();
}

}  // namespace png
