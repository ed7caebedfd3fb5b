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

// Draws the picture stretched to fill `target` by nearest-pixel sampling,
// only inside `clip`: the pixel at (x, y) of the target shows source pixel
// (x * pw / width, y * ph / height), blended when the picture has alpha.
void DrawStretched(Bitmap& frame, const png::Image& picture, const Rect& target, const Rect& clip);

}  // namespace ui
