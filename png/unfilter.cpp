#include "png/unfilter.h"

namespace png {

void unfilter_row(FilterType type, std::span<std::uint8_t> row, std::span<const std::uint8_t> prior, unsigned stride) {
    switch (type) {
        case FilterType::none:
            return;
        case FilterType::up: {
            // Independent bytes: a plain loop the compiler vectorises.
            std::uint8_t* x = row.data();
            const std::uint8_t* b = prior.data();
            for (std::size_t i = 0, n = row.size(); i < n; ++i) x[i] = static_cast<std::uint8_t>(x[i] + b[i]);
            return;
        }
        case FilterType::sub:
        case FilterType::average:
        case FilterType::paeth:
#if defined(__SSE2__)
            if ((stride == 3 || stride == 4) && row.size() % stride == 0) {
                unfilter_row_sse2(type, row, prior, stride);
                return;
            }
#endif
            unfilter_row_scalar(type, row, prior, stride);
            return;
    }
}

}  // namespace png
