#include "ui/backends/common/system_colors.h"

#include <array>

namespace ui::common {
namespace {

constexpr TColor Bgr(unsigned r, unsigned g, unsigned b) { return (b << 16) | (g << 8) | r; }

// Indexed as the framework's colour table: scroll bar, background, active
// caption, inactive caption, menu, window, window frame, menu text, window
// text, caption text, active border, inactive border, app workspace,
// highlight, highlight text, button face (15), button shadow, gray text,
// button text, inactive caption text, button highlight, 3D dark shadow,
// 3D light, info text, info background, (unused), hot light, gradient
// active caption, gradient inactive caption, menu highlight, menu bar.
constexpr std::array<TColor, 31> kColors = {
    Bgr(200, 200, 200), Bgr(0, 0, 0),       Bgr(153, 180, 209), Bgr(191, 205, 219), Bgr(240, 240, 240),
    Bgr(255, 255, 255), Bgr(100, 100, 100), Bgr(0, 0, 0),       Bgr(0, 0, 0),       Bgr(0, 0, 0),
    Bgr(180, 180, 180), Bgr(244, 247, 252), Bgr(171, 171, 171), Bgr(0, 120, 215),   Bgr(255, 255, 255),
    Bgr(240, 240, 240), Bgr(160, 160, 160), Bgr(109, 109, 109), Bgr(0, 0, 0),       Bgr(0, 0, 0),
    Bgr(255, 255, 255), Bgr(105, 105, 105), Bgr(227, 227, 227), Bgr(0, 0, 0),       Bgr(255, 255, 225),
    Bgr(0, 0, 0),       Bgr(0, 102, 204),   Bgr(185, 209, 234), Bgr(215, 228, 242), Bgr(0, 120, 215),
    Bgr(240, 240, 240),
};

}  // namespace

TColor DefaultSystemColor(int index) {
    if (index < 0 || index >= static_cast<int>(kColors.size())) return clBlack;
    return kColors[static_cast<std::size_t>(index)];
}

}  // namespace ui::common
