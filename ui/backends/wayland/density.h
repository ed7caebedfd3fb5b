// The density of a Wayland output, as the layouts are scaled for it: the
// compositor says how many device pixels make one surface unit (its
// scale, in 120ths); a scale of 2 is a density of 192 dots per inch, 1.5
// one of 144, 1.25 one of 120.
#pragma once

#include "ui/backends/wayland/stage_mapping.h"

namespace ui::wayland {

constexpr int kUnscaledDpi = 96;

// 96 times the scale, to the nearest whole number (halves up).
constexpr int DpiOfScale(int scale120) {
    return scale120 < 1 ? kUnscaledDpi : (kUnscaledDpi * scale120 + kScaleUnit / 2) / kScaleUnit;
}

}  // namespace ui::wayland
