// The density of a Wayland output, as the layouts are scaled for it: the
// compositor says how many device pixels make one surface unit (its
// scale); a scale of 2 is a density of 192 dots per inch.
#pragma once

namespace ui::wayland {

constexpr int kUnscaledDpi = 96;

constexpr int DpiOfScale(int scale) { return kUnscaledDpi * (scale < 1 ? 1 : scale); }

}  // namespace ui::wayland
