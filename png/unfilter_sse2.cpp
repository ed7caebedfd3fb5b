// SSE2 unfiltering. Up works on 16 bytes at a time. Sub, Average and Paeth
// depend on the pixel to the left, so for 3- and 4-byte pixels the loop still
// walks pixel by pixel, but computes all channels of a pixel at once.
#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstring>

#include "png/unfilter.h"

namespace png {
namespace {

// Loads one pixel into the low lanes of a register. Where at least four bytes
// remain, one 4-byte load is used even for 3-byte pixels: the fourth lane is
// computed and never stored. (That byte belongs to the next pixel, which
// has not been written yet: writes stay at or before the bytes just read.)
template <unsigned Stride>
inline __m128i load_pixel(const std::uint8_t* p, bool four_bytes_readable) {
    std::uint32_t v = 0;
    if (Stride == 4 || four_bytes_readable)
        std::memcpy(&v, p, 4);
    else
        std::memcpy(&v, p, 3);
    return _mm_cvtsi32_si128(static_cast<int>(v));
}

template <unsigned Stride>
inline void store_pixel(std::uint8_t* p, __m128i pixel) {
    const std::uint32_t v = static_cast<std::uint32_t>(_mm_cvtsi128_si32(pixel));
    std::memcpy(p, &v, Stride);
}

inline __m128i abs_epi16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

inline __m128i select(__m128i mask, __m128i if_set, __m128i if_clear) {
    return _mm_or_si128(_mm_and_si128(mask, if_set), _mm_andnot_si128(mask, if_clear));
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
void unfilter_sub(const std::uint8_t* src, std::uint8_t* dst, std::size_t n) {
    __m128i left = _mm_setzero_si128();
    for (std::size_t i = 0; i + Stride <= n; i += Stride) {
        left = _mm_add_epi8(load_pixel<Stride>(src + i, i + 4 <= n), left);
        store_pixel<Stride>(dst + i, left);
    }
}

template <unsigned Stride>
void unfilter_average(const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prior, std::size_t n) {
    const __m128i ones = _mm_set1_epi8(1);
    __m128i left = _mm_setzero_si128();
    for (std::size_t i = 0; i + Stride <= n; i += Stride) {
        const bool four = i + 4 <= n;
        const __m128i above = load_pixel<Stride>(prior + i, four);
        // floor((a + b) / 2): the rounding-up average minus the odd bit.
        const __m128i avg = _mm_sub_epi8(_mm_avg_epu8(left, above), _mm_and_si128(_mm_xor_si128(left, above), ones));
        left = _mm_add_epi8(load_pixel<Stride>(src + i, four), avg);
        store_pixel<Stride>(dst + i, left);
    }
}

template <unsigned Stride>
void unfilter_paeth(const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prior, std::size_t n) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero;  // left, 16-bit lanes
    __m128i c = zero;  // upper left, 16-bit lanes
    for (std::size_t i = 0; i + Stride <= n; i += Stride) {
        const bool four = i + 4 <= n;
        const __m128i b = _mm_unpacklo_epi8(load_pixel<Stride>(prior + i, four), zero);
        const __m128i b_minus_c = _mm_sub_epi16(b, c);
        const __m128i a_minus_c = _mm_sub_epi16(a, c);
        const __m128i pa = abs_epi16(b_minus_c);
        const __m128i pb = abs_epi16(a_minus_c);
        const __m128i pc = abs_epi16(_mm_add_epi16(b_minus_c, a_minus_c));
        const __m128i smallest = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
        // Ties go to a, then b, as the scalar predictor does.
        __m128i predicted = select(_mm_cmpeq_epi16(pb, smallest), b, c);
        predicted = select(_mm_cmpeq_epi16(pa, smallest), a, predicted);
        const __m128i result = _mm_add_epi8(load_pixel<Stride>(src + i, four), _mm_packus_epi16(predicted, predicted));
        store_pixel<Stride>(dst + i, result);
        a = _mm_unpacklo_epi8(result, zero);
        c = b;
    }
}

template <unsigned Stride>
void unfilter_with_stride(FilterType type, const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prior,
                          std::size_t n) {
    switch (type) {
        case FilterType::sub: unfilter_sub<Stride>(src, dst, n); break;
        case FilterType::average: unfilter_average<Stride>(src, dst, prior, n); break;
        case FilterType::paeth: unfilter_paeth<Stride>(src, dst, prior, n); break;
        case FilterType::none:
        case FilterType::up: break;
    }
}

}  // namespace

void unfilter_row_sse2(FilterType type, const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prior,
                       std::size_t n, unsigned stride) {
    if (type == FilterType::up)
        unfilter_up(src, dst, prior, n);
    else if (stride == 3)
        unfilter_with_stride<3>(type, src, dst, prior, n);
    else if (stride == 4)
        unfilter_with_stride<4>(type, src, dst, prior, n);
}

}  // namespace png

#endif  // __SSE2__
