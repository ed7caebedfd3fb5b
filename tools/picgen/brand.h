// The pictures that carry the name: the splash logo, the small preview and
// the program icon.
#pragma once

#include "base/result.h"
#include "png_encoder.h"

namespace picgen {

// 1088 x 1073 RGBA: emblem above the wordmark, on transparency.
base::Result<RasterImage> render_logo(unsigned threads);

// 228 x 168 RGB: the same composition, small, on white, with the first
// seven columns left as plain white margin.
base::Result<RasterImage> render_preview(unsigned threads);

// 256 x 256 RGBA: the emblem alone, on transparency.
RasterImage render_icon(unsigned threads);

}  // namespace picgen
