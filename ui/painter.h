// Pixel operations that compose a window's frame.
#pragma once

#include <cstdint>

#include "png/png_decoder.h"
#include "ui/bitmap.h"

namespace ui {

// One channel of `over` with alpha `a` laid over `under`:
// ((255 - a) * under + a * over + 127) / 255.
constexpr std::uint8_t BlendChannel(std::uint8_t under, std::uint8_t over, std::uint8_t a) {
    return static_cast<std::uint8_t>(((255 - a) * under + a * over + 127) / 255);
}

void FillRect(Bitmap& frame, const Rect& rect, std::uint32_t pixel);

// Draws the picture at natural size with its top-left corner at `origin`,
// only inside `clip` (frame coordinates).
void DrawPicture(Bitmap& frame, const png::Image& picture, Point origin, const Rect& clip);

// The picture stretched to width x height by nearest-pixel sampling:
// destination pixel (x, y) shows source pixel (x * pw / width, y * ph / height).
// With alpha, each pixel's alpha is kept in its top byte.
Bitmap StretchPicture(const png::Image& picture, int width, int height);

// Copies (or, with `blend`, alpha-blends) `source` placed at `origin` into `clip`.
void DrawBitmap(Bitmap& frame, const Bitmap& source, Point origin, const Rect& clip, bool blend);

}  // namespace ui
