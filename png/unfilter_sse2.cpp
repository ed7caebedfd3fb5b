// SSE2 unfiltering. Up works on 16 bytes at a time. Sub is a running sum
// along the row, done four pixels at a time as a prefix sum (two shifted
// adds) plus the pixel carried from the previous four. Average and Paeth
// depend on the unfiltered pixel to the left, so for 3- and 4-byte pixels
// their loop walks pixel by pixel, but computes all channels of a pixel at
// once.
#if !defined(__SSE2__)
#error "this file is compiled for SSE2 (see png/CMakeLists.txt)"
#endif

#include <emmintrin.h>

#include <cstring>

#include "png/sse2_pixels.h"
#include "png/sse2_predictors.h"
#include "png/unfilter.h"

namespace png {
namespace {

using sse2::load3;
using sse2::load4;
using sse2::store3;
using sse2::store4;

inline __m128i select(__m128i mask, __m128i if_set, __m128i if_clear) {
    return _mm_or_si128(_mm_and_si128(mask, if_set), _mm_andnot_si128(mask, if_clear));
}

// Walks a scanline pixel by pixel; `predictor.next(raw, above)` turns one
// filtered pixel into its unfiltered value, keeping its own state (the pixel
// on the left). Pixels are moved as 4-byte words wherever four bytes remain.
// For 3-byte pixels the fourth byte written is the next pixel's business:
//   - in place (dst == src) it is the next pixel's filtered byte, not read
//     yet, so it is written back with the value it was read with;
//   - when the scanline slides toward the start of its buffer (dst < src) it
//     lands on a byte already read, and the next pixel's word overwrites it,
//     so whatever the lane holds may go there: one select less a pixel.
// The last 3-byte pixel of a scanline is moved with 3-byte accesses.
template <unsigned Stride, bool InPlace, class Predictor>
void walk_pixels(const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prior, std::size_t n,
                 Predictor predictor) {
    const __m128i fourth_byte = _mm_cvtsi32_si128(static_cast<int>(0xFF000000u));
    std::size_t i = 0;
    for (; i + 4 <= n; i += Stride) {
        const __m128i raw = load4(src + i);
        __m128i pixel = predictor.next(raw, load4(prior + i));
        if constexpr (Stride == 3 && InPlace) pixel = select(fourth_byte, raw, pixel);
        store4(dst + i, pixel);
    }
    if (i + Stride <= n) store3(dst + i, predictor.next(load3(src + i), load3(prior + i)));
}

template <unsigned Stride, class Predictor>
void walk_pixels(const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prior, std::size_t n,
                 Predictor predictor) {
    if (dst == src) walk_pixels<Stride, true>(src, dst, prior, n, predictor);
    else walk_pixels<Stride, false>(src, dst, prior, n, predictor);
}

struct SubPredictor {
    __m128i left = _mm_setzero_si128();
    __m128i next(__m128i raw, __m128i) {
        left = _mm_add_epi8(raw, left);
        return left;
    }
};

struct AveragePredictor {
    __m128i left = _mm_setzero_si128();
    __m128i next(__m128i raw, __m128i above) {
        left = sse2::average_step(raw, left, above);
        return left;
    }
};

struct PaethPredictor {
    __m128i a = _mm_setzero_si128();  // left, 16-bit lanes
    __m128i c = _mm_setzero_si128();  // upper left, 16-bit lanes
    __m128i next(__m128i raw, __m128i above) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i b = _mm_unpacklo_epi8(above, zero);
        a = sse2::paeth_step16(_mm_unpacklo_epi8(raw, zero), a, b, c);
        c = b;
        return _mm_packus_epi16(a, a);
    }
};

// Sub, four pixels a step: x + (x << 1 pixel) + (x << 2 pixels) makes each
// pixel the sum of itself and the three before it within the step; adding
// the running sum of all earlier steps (the carry, one pixel repeated four
// times) completes it. The carry grows by the step's own last pixel, which
// does not wait for the carry, so one add is all that links the steps.
// The result may be written up to a few bytes before its source (the
// decoder unfilters into place as rows slide); only bytes already read are
// ever written.
void unfilter_sub3(const std::uint8_t* src, std::uint8_t* dst, std::size_t n) {
    const __m128i low3 = _mm_cvtsi32_si128(0xFFFFFF);
    __m128i carry = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= n; i += 12) {  // 16 bytes read, 12 unfiltered and written
        const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i x = _mm_add_epi8(raw, _mm_slli_si128(raw, 3));
        x = _mm_add_epi8(x, _mm_slli_si128(x, 6));
        __m128i last = _mm_and_si128(_mm_srli_si128(x, 9), low3);
        last = _mm_or_si128(last, _mm_slli_si128(last, 3));
        last = _mm_or_si128(last, _mm_slli_si128(last, 6));
        x = _mm_add_epi8(x, carry);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), x);
        store4(dst + i + 8, _mm_srli_si128(x, 8));
        carry = _mm_add_epi8(carry, last);
    }
    for (; i < n; ++i) dst[i] = static_cast<std::uint8_t>(src[i] + (i >= 3 ? dst[i - 3] : 0));
}

void unfilter_sub4(const std::uint8_t* src, std::uint8_t* dst, std::size_t n) {
    __m128i carry = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i x = _mm_add_epi8(raw, _mm_slli_si128(raw, 4));
        x = _mm_add_epi8(x, _mm_slli_si128(x, 8));
        const __m128i last = _mm_shuffle_epi32(x, 0xFF);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi8(x, carry));
        carry = _mm_add_epi8(carry, last);
    }
    for (; i < n; ++i) dst[i] = static_cast<std::uint8_t>(src[i] + (i >= 4 ? dst[i - 4] : 0));
}

void unfilter_up(const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prior, std::size_t n) {
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prior + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi8(x, b));
    }
    for (; i < n; ++i) dst[i] = static_cast<std::uint8_t>(src[i] + prior[i]);
}

template <unsigned Stride>
void unfilter_with_stride(FilterType type, const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prior,
                          std::size_t n) {
    switch (type) {
    case FilterType::sub: walk_pixels<Stride>(src, dst, prior, n, SubPredictor{}); break;
    case FilterType::average: walk_pixels<Stride>(src, dst, prior, n, AveragePredictor{}); break;
    case FilterType::paeth: walk_pixels<Stride>(src, dst, prior, n, PaethPredictor{}); break;
    case FilterType::none:
    case FilterType::up: break;
    }
}

}  // namespace

void unfilter_row_sse2(FilterType type, const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prior,
                       std::size_t n, unsigned stride) {
    if (type == FilterType::up) unfilter_up(src, dst, prior, n);
    else if (type == FilterType::sub && stride == 3) unfilter_sub3(src, dst, n);
    else if (type == FilterType::sub && stride == 4) unfilter_sub4(src, dst, n);
    else if (stride == 3) unfilter_with_stride<3>(type, src, dst, prior, n);
    else if (stride == 4) unfilter_with_stride<4>(type, src, dst, prior, n);
}

}  // namespace png
