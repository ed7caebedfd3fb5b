/*
 * Draws solid fills, natural-size pictures and stretched pictures into a frame in memory. Each
 * routine first cuts its area down to the frame, and pictures also to the clip, so the loops touch
 * only pixels that exist. Source positions are still counted from the uncut origin or target, so
 * clipping hides part of a picture without shifting it. Alpha blends with what the frame already
 * holds, so things must be drawn from back to front.
 */
#include "ui/painter.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ui {
namespace {

std::uint32_t BlendPixel(std::uint32_t under, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // Both shortcuts match what BlendChannel would give for each channel. In between, 200 over 100
    // with alpha 128 gives (12700 + 25600 + 127) / 255 = 150.
    if (a == 255) return Rgb(r, g, b);
    if (a == 0) return under;
    return Rgb(BlendChannel(RedOf(under), r, a), BlendChannel(GreenOf(under), g, a), BlendChannel(BlueOf(under), b, a));
}

}  // namespace

void FillRect(Bitmap& frame, const Rect& rect, std::uint32_t pixel) {
    const Rect r = rect.Intersect(frame.Area());
    for (int y = r.top; y < r.bottom; ++y) std::fill(frame.Row(y) + r.left, frame.Row(y) + r.right, pixel);
}

void DrawPicture(Bitmap& frame, const png::Image& picture, Point origin, const Rect& clip) {
    const Rect placed =
        Rect::XYWH(origin.x, origin.y, static_cast<int>(picture.width), static_cast<int>(picture.height));
    const Rect r = placed.Intersect(clip).Intersect(frame.Area());
    if (r.Empty()) return;
    const std::uint8_t* rgb = picture.rgb.data();
    const std::uint8_t* alpha = picture.has_alpha() ? picture.alpha.data() : nullptr;
    const std::size_t pw = picture.width;
    for (int y = r.top; y < r.bottom; ++y) {
        // Not negative, since r lies inside the placed picture. With an origin of x = -5, frame
        // column 0 shows source column 5.
        const std::size_t sy = static_cast<std::size_t>(y - origin.y);
        std::uint32_t* out = frame.Row(y);
        for (int x = r.left; x < r.right; ++x) {
            const std::size_t i = sy * pw + static_cast<std::size_t>(x - origin.x);
            const std::uint8_t* p = rgb + i * 3;
            out[x] = alpha ? BlendPixel(out[x], p[0], p[1], p[2], alpha[i]) : Rgb(p[0], p[1], p[2]);
        }
    }
}

void DrawStretched(Bitmap& frame, const png::Image& picture, const Rect& target, const Rect& clip) {
    const Rect r = target.Intersect(clip).Intersect(frame.Area());
    // A non-empty r also means the target is at least 1 by 1, so the divisions by tw and th below
    // are sound.
    if (r.Empty() || picture.width == 0 || picture.height == 0) return;
    const std::uint64_t pw = picture.width, ph = picture.height;
    const std::uint64_t tw = static_cast<std::uint64_t>(target.Width()),
                        th = static_cast<std::uint64_t>(target.Height());
    // Byte offset of the source pixel for each column of the area.
    std::vector<std::uint32_t> column(static_cast<std::size_t>(r.Width()));
    // Dividing before multiplying by 3 keeps each offset on the first byte of a pixel: 2 source
    // pixels over 4 columns give 0, 0, 3, 3.
    for (int x = r.left; x < r.right; ++x)
        column[static_cast<std::size_t>(x - r.left)] =
            static_cast<std::uint32_t>(static_cast<std::uint64_t>(x - target.left) * pw / tw * 3);
    const std::uint8_t* alpha = picture.has_alpha() ? picture.alpha.data() : nullptr;
    const std::size_t n = column.size();
    // No source row has this number, so the first row is drawn in full and the copy below always
    // has a finished row above it.
    std::uint64_t previous_row = ~std::uint64_t{0};
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint64_t sy = static_cast<std::uint64_t>(y - target.top) * ph / th;
        std::uint32_t* out = frame.Row(y) + r.left;
        // Pictures with alpha are left out because each frame row must blend with its own
        // background.
        if (sy == previous_row && !alpha) {  // the same source row again: copy the row just drawn
            std::memcpy(out, frame.Row(y - 1) + r.left, n * sizeof(std::uint32_t));
            continue;
        }
        previous_row = sy;
        const std::uint8_t* src = picture.rgb.data() + sy * pw * 3;
        if (alpha) {
            const std::uint8_t* src_alpha = alpha + sy * pw;
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint8_t* p = src + column[i];
                out[i] = BlendPixel(out[i], p[0], p[1], p[2], src_alpha[column[i] / 3]);
            }
            continue;
        }
        // Four bytes are read at a time (R, G, B and the next byte), except for
        // a last column at the very end of the row.
        std::size_t i = 0;
        const std::size_t row_bytes = pw * 3;
        // Offsets never decrease, so once one fails the test only last-pixel columns remain. With
        // 10 source pixels (30 bytes), offset 24 passes and 27 does not.
        for (; i < n && column[i] + 4 <= row_bytes; ++i) {
            std::uint32_t v;
            std::memcpy(&v, src + column[i], 4);
            // Relies on a little-endian load, where R is the lowest byte before the swap.
            out[i] = __builtin_bswap32(v) >> 8;  // bytes R G B x -> 0x00RRGGBB
        }
        for (; i < n; ++i) out[i] = Rgb(src[column[i]], src[column[i] + 1], src[column[i] + 2]);
    }
}

}  // namespace ui
