#include <cstdlib>

#include "png/unfilter.h"

namespace png {
namespace {

inline std::uint8_t paeth_predictor(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    if (pb <= pc) return static_cast<std::uint8_t>(b);
    return static_cast<std::uint8_t>(c);
}

}  // namespace

void unfilter_row_scalar(FilterType type, std::span<std::uint8_t> row, std::span<const std::uint8_t> prior,
                         unsigned stride) {
    std::uint8_t* x = row.data();
    const std::uint8_t* b = prior.data();
    const std::size_t n = row.size();
    const std::size_t first = stride < n ? stride : n;  // bytes of the leftmost pixel
    switch (type) {
        case FilterType::none:
            break;
        case FilterType::sub:
            for (std::size_t i = stride; i < n; ++i) x[i] = static_cast<std::uint8_t>(x[i] + x[i - stride]);
            break;
        case FilterType::up:
            for (std::size_t i = 0; i < n; ++i) x[i] = static_cast<std::uint8_t>(x[i] + b[i]);
            break;
        case FilterType::average:
            for (std::size_t i = 0; i < first; ++i) x[i] = static_cast<std::uint8_t>(x[i] + (b[i] >> 1));
            for (std::size_t i = first; i < n; ++i)
                x[i] = static_cast<std::uint8_t>(x[i] + ((x[i - stride] + b[i]) >> 1));
            break;
        case FilterType::paeth:
            for (std::size_t i = 0; i < first; ++i) x[i] = static_cast<std::uint8_t>(x[i] + b[i]);
            for (std::size_t i = first; i < n; ++i)
                x[i] = static_cast<std::uint8_t>(x[i] + paeth_predictor(x[i - stride], b[i], b[i - stride]));
            break;
    }
}

}  // namespace png
