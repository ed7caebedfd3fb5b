// Design values in layouts are pixels at 96 dpi. On a denser screen a value
// v becomes v * dpi / 96, rounded to the nearest integer with halves away
// from zero; at 96 dpi or less nothing is scaled.
#pragma once

#include <cstdint>

namespace ui {

constexpr int kDesignDpi = 96;

constexpr int ScaleDesignValue(int value, int dpi) {
    if (dpi <= kDesignDpi) return value;
    const std::int64_t n = std::int64_t{value} * dpi;
    const std::int64_t magnitude = ((n < 0 ? -n : n) + kDesignDpi / 2) / kDesignDpi;
    return static_cast<int>(n < 0 ? -magnitude : magnitude);
}

}  // namespace ui
