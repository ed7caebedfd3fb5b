/*
 * Undoes PNG row filtering one byte at a time, for pixels of any stride. The filter type picks a
 * loop or a pair of loops: the leftmost pixel has no left neighbour, so its bytes treat the
 * missing terms as zero, and later bytes build on output already in dst. Sums wrap modulo 256.
 */
#include <cstdlib>
#include <cstring>

#include "png/unfilter.h"

namespace png {
namespace {

// With a + b - c as the estimate, pa, pb and pc are its distances from a, b and c; ties prefer a,
// then b. For a=10, b=20, c=12 they are 8, 2 and 6, so b is returned.
inline std::uint8_t paeth_predictor(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    if (pb <= pc) return static_cast<std::uint8_t>(b);
    return static_cast<std::uint8_t>(c);
}

}  // namespace

void unfilter_row_scalar(FilterType type, const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prior,
                         std::size_t n, unsigned stride) {
    // Left neighbours are read from dst (already unfiltered); src[i] is read
    // before dst[i] is written, which keeps sliding scanlines intact.
    const std::uint8_t* b = prior;
    const std::size_t first = stride < n ? stride : n;  // bytes of the leftmost pixel
    switch (type) {
    case FilterType::none:
        if (dst != src) std::memmove(dst, src, n);
        break;
    case FilterType::sub:
        for (std::size_t i = 0; i < first; ++i) dst[i] = src[i];
        for (std::size_t i = first; i < n; ++i) dst[i] = static_cast<std::uint8_t>(src[i] + dst[i - stride]);
        break;
    case FilterType::up:
        for (std::size_t i = 0; i < n; ++i) dst[i] = static_cast<std::uint8_t>(src[i] + b[i]);
        break;
    case FilterType::average:
        for (std::size_t i = 0; i < first; ++i) dst[i] = static_cast<std::uint8_t>(src[i] + (b[i] >> 1));
        // The sum is formed as int, so 255 + 255 halves to 255 instead of losing its carry.
        for (std::size_t i = first; i < n; ++i)
            dst[i] = static_cast<std::uint8_t>(src[i] + ((dst[i - stride] + b[i]) >> 1));
        break;
    case FilterType::paeth:
        // With a and c zero the predictor always comes out as b, so it need not be called.
        for (std::size_t i = 0; i < first; ++i) dst[i] = static_cast<std::uint8_t>(src[i] + b[i]);
        for (std::size_t i = first; i < n; ++i)
            dst[i] = static_cast<std::uint8_t>(src[i] + paeth_predictor(dst[i - stride], b[i], b[i - stride]));
        break;
    }
}

}  // namespace png
