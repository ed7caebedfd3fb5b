// Moving one pixel (3 or 4 bytes) between memory and the low bytes of an
// SSE2 register, for the unfilter loops. Unaligned, and never touching a
// byte outside the pixel's own (or the 4 bytes asked for).
#pragma once
#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace png::sse2 {

inline __m128i load_bytes(const std::uint8_t* p, unsigned bytes) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, bytes);
    return _mm_cvtsi32_si128(static_cast<int>(v));
}

inline void store_bytes(std::uint8_t* p, __m128i pixel, unsigned bytes) {
    const std::uint32_t v = static_cast<std::uint32_t>(_mm_cvtsi128_si32(pixel));
    std::memcpy(p, &v, bytes);
}

inline __m128i load4(const std::uint8_t* p) { return load_bytes(p, 4); }
inline __m128i load3(const std::uint8_t* p) { return load_bytes(p, 3); }
inline void store4(std::uint8_t* p, __m128i pixel) { store_bytes(p, pixel, 4); }
inline void store3(std::uint8_t* p, __m128i pixel) { store_bytes(p, pixel, 3); }

}  // namespace png::sse2

#endif  // __SSE2__
