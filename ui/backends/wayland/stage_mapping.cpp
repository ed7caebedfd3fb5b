#include "ui/backends/wayland/stage_mapping.h"

#include <algorithm>
#include <cmath>

namespace ui::wayland {
namespace {

// a * b / c for positive c, rounded halfway away from zero, in 64 bits.
int MulDivRound(long long a, long long b, long long c) {
    const long long product = a * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : -((-product + half) / c));
}

}  // namespace

int ScaledLength(int length, int scale120) { return MulDivRound(length, scale120, kScaleUnit); }

StageMapping::StageMapping(Size screen, Size logical, int scale120, bool has_viewporter)
    : screen_(screen), logical_(logical), scale120_(std::max(1, scale120)) {
    const bool exact = ScaledLength(logical.width, scale120_) == screen.width &&
                       ScaledLength(logical.height, scale120_) == screen.height;
    if (exact && scale120_ % kScaleUnit == 0) {
        buffer_scale_ = scale120_ / kScaleUnit;  // today's whole scales: the buffer scale alone
    } else if (has_viewporter) {
        uses_viewport_ = true;
    } else if (logical.width > 0) {
        buffer_scale_ = std::max(1, MulDivRound(screen.width, 1, logical.width));
    }
}

StageMapping StageMapping::AtStart(Size logical, int scale120, bool has_viewporter) {
    const Size screen{ScaledLength(logical.width, scale120), ScaledLength(logical.height, scale120)};
    return StageMapping(screen, logical, scale120, has_viewporter);
}

Rect StageMapping::ToSurface(const Rect& bounds) const {
    if (!uses_viewport_) {
        // Whole multiples: a window's place and size divided by the buffer
        // scale (its buffer is rounded up to them).
        const int k = buffer_scale_;
        return Rect::XYWH(bounds.left / k, bounds.top / k, (bounds.Width() + k - 1) / k, (bounds.Height() + k - 1) / k);
    }
    // Edges mapped one by one, so neighbouring windows meet without a gap.
    auto x = [&](int v) { return screen_.width > 0 ? MulDivRound(v, logical_.width, screen_.width) : v; };
    auto y = [&](int v) { return screen_.height > 0 ? MulDivRound(v, logical_.height, screen_.height) : v; };
    Rect out{x(bounds.left), y(bounds.top), x(bounds.right), y(bounds.bottom)};
    // A viewport's destination is at least one unit each way.
    out.right = std::max(out.right, out.left + 1);
    out.bottom = std::max(out.bottom, out.top + 1);
    return out;
}

Point StageMapping::ToScreen(double x, double y) const {
    if (!uses_viewport_)
        return {static_cast<int>(std::floor(x * buffer_scale_)), static_cast<int>(std::floor(y * buffer_scale_))};
    const double fx = logical_.width > 0 ? static_cast<double>(screen_.width) / logical_.width : 1.0;
    const double fy = logical_.height > 0 ? static_cast<double>(screen_.height) / logical_.height : 1.0;
    return {static_cast<int>(std::floor(x * fx)), static_cast<int>(std::floor(y * fy))};
}

Size StageMapping::BufferSize(Size frame) const {
    const int k = buffer_scale_;
    return {(frame.width + k - 1) / k * k, (frame.height + k - 1) / k * k};
}

}  // namespace ui::wayland
