#include "png/unfilter.h"

#include <cstring>

namespace png {

void unfilter_row(FilterType type, const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prior,
                  std::size_t n, unsigned stride) {
#if defined(__SSE2__)
    const bool vector_pixels = (stride == 3 || stride == 4) && n % stride == 0;
    if (type == FilterType::up || (type != FilterType::none && vector_pixels)) {
        unfilter_row_sse2(type, src, dst, prior, n, stride);
        return;
    }
#endif
    unfilter_row_scalar(type, src, dst, prior, n, stride);
}

}  // namespace png
