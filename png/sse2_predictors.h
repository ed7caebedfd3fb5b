// The per-pixel arithmetic of the Average and Paeth filters on SSE2
// registers, shared by the row-at-a-time loops and the loops that run
// several rows side by side. Lanes are independent: a register may hold one
// pixel or pixels of different rows.
#pragma once
#if defined(__SSE2__)

#include <emmintrin.h>

namespace png::sse2 {

// raw + floor((left + above) / 2) in every byte: the rounding-up average,
// plus raw, minus the odd bit. The odd bit is ready by the time it is
// needed, so from `left` to the result is three operations.
inline __m128i average_step(__m128i raw, __m128i left, __m128i above) {
    const __m128i odd = _mm_and_si128(_mm_xor_si128(left, above), _mm_set1_epi8(1));
    return _mm_sub_epi8(_mm_add_epi8(raw, _mm_avg_epu8(left, above)), odd);
}

inline __m128i abs_epi16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

// (raw + Paeth(a, b, c)) & 0xFF in every 16-bit lane (all inputs 0..255).
// Everything that does not depend on `a` (b - c, |b - c|, b ^ c) is worked
// out beside the chain; what follows `a` is as short as SSE2 allows: two
// absolute values side by side, two compares, two selects, an add.
inline __m128i paeth_step16(__m128i raw, __m128i a, __m128i b, __m128i c) {
    const __m128i b_minus_c = _mm_sub_epi16(b, c);
    const __m128i pa = abs_epi16(b_minus_c);
    const __m128i b_xor_c = _mm_xor_si128(b, c);

    const __m128i a_minus_c = _mm_sub_epi16(a, c);
    const __m128i pb = abs_epi16(a_minus_c);
    const __m128i pc = abs_epi16(_mm_add_epi16(a_minus_c, b_minus_c));
    // Ties go to a, then b, as the scalar predictor does.
    const __m128i not_b = _mm_cmpgt_epi16(pb, pc);
    const __m128i not_a = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const __m128i b_or_c = _mm_xor_si128(b, _mm_and_si128(not_b, b_xor_c));
    const __m128i predicted = _mm_or_si128(_mm_andnot_si128(not_a, a), _mm_and_si128(not_a, b_or_c));
    return _mm_and_si128(_mm_add_epi16(predicted, raw), _mm_set1_epi16(0xFF));
}

}  // namespace png::sse2

#endif  // __SSE2__
