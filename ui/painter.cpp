#include "ui/painter.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ui {
namespace {

std::uint32_t BlendPixel(std::uint32_t under, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if (a == 255) return Rgb(r, g, b);
    if (a == 0) return under;
    return Rgb(BlendChannel(RedOf(under), r, a), BlendChannel(GreenOf(under), g, a),
               BlendChannel(BlueOf(under), b, a));
}

}  // namespace

void FillRect(Bitmap& frame, const Rect& rect, std::uint32_t pixel) {
    const Rect r = rect.Intersect(frame.Area());
    for (int y = r.top; y < r.bottom; ++y) std::fill(frame.Row(y) + r.left, frame.Row(y) + r.right, pixel);
}

void DrawPicture(Bitmap& frame, const png::Image& picture, Point origin, const Rect& clip) {
    const Rect placed = Rect::FromBounds(origin.x, origin.y, static_cast<int>(picture.width),
                                         static_cast<int>(picture.height));
    const Rect r = placed.Intersect(clip).Intersect(frame.Area());
    if (r.Empty()) return;
    const std::uint8_t* rgb = picture.rgb.data();
    const std::uint8_t* alpha = picture.has_alpha() ? picture.alpha.data() : nullptr;
    const std::size_t pw = picture.width;
    for (int y = r.top; y < r.bottom; ++y) {
        const std::size_t sy = static_cast<std::size_t>(y - origin.y);
        std::uint32_t* out = frame.Row(y);
        for (int x = r.left; x < r.right; ++x) {
            const std::size_t i = sy * pw + static_cast<std::size_t>(x - origin.x);
            const std::uint8_t* p = rgb + i * 3;
            out[x] = alpha ? BlendPixel(out[x], p[0], p[1], p[2], alpha[i]) : Rgb(p[0], p[1], p[2]);
        }
    }
}

Bitmap StretchPicture(const png::Image& picture, int width, int height) {
    Bitmap out(std::max(width, 0), std::max(height, 0));
    if (out.Empty() || picture.width == 0 || picture.height == 0) return out;
    const std::uint64_t pw = picture.width, ph = picture.height;
    std::vector<std::uint32_t> column(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) column[static_cast<std::size_t>(x)] = static_cast<std::uint32_t>(x * pw / static_cast<std::uint64_t>(width));
    const std::uint8_t* rgb = picture.rgb.data();
    const std::uint8_t* alpha = picture.has_alpha() ? picture.alpha.data() : nullptr;
    int previous_source_row = -1;
    for (int y = 0; y < height; ++y) {
        const int sy = static_cast<int>(static_cast<std::uint64_t>(y) * ph / static_cast<std::uint64_t>(height));
        std::uint32_t* row = out.Row(y);
        if (sy == previous_source_row) {  // the same source row again: copy the row just made
            std::memcpy(row, out.Row(y - 1), static_cast<std::size_t>(width) * sizeof(std::uint32_t));
            continue;
        }
        previous_source_row = sy;
        const std::uint8_t* src = rgb + static_cast<std::size_t>(sy) * pw * 3;
        const std::uint8_t* src_alpha = alpha ? alpha + static_cast<std::size_t>(sy) * pw : nullptr;
        for (int x = 0; x < width; ++x) {
            const std::size_t sx = column[static_cast<std::size_t>(x)];
            const std::uint8_t* p = src + sx * 3;
            const std::uint32_t a = src_alpha ? src_alpha[sx] : 0;
            row[x] = (a << 24) | Rgb(p[0], p[1], p[2]);
        }
    }
    return out;
}

void DrawBitmap(Bitmap& frame, const Bitmap& source, Point origin, const Rect& clip, bool blend) {
    const Rect r = Rect::FromBounds(origin.x, origin.y, source.width, source.height).Intersect(clip).Intersect(frame.Area());
    if (r.Empty()) return;
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint32_t* src = source.Row(y - origin.y) + (r.left - origin.x);
        std::uint32_t* out = frame.Row(y) + r.left;
        const int n = r.Width();
        if (!blend) {  // pictures without alpha keep 0 in the top byte
            std::memcpy(out, src, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
            continue;
        }
        for (int i = 0; i < n; ++i)
            out[i] = BlendPixel(out[i], RedOf(src[i]), GreenOf(src[i]), BlueOf(src[i]),
                                static_cast<std::uint8_t>(src[i] >> 24));
    }
}

}  // namespace ui
