// Samples a picture described as a function of position into pixels.
//
// Picture coordinates: the picture is one unit tall, y points up, x runs
// from 0 to width/height. `pixel` is the size of one output pixel (or one
// sub-sample when supersampling) in those units, for anti-aliased edges.
#pragma once

#include <cstdint>
#include <functional>

#include "color.h"
#include "develop.h"
#include "math2d.h"
#include "png_encoder.h"

namespace picgen {

using SceneShader = std::function<Color(Vec2 p, double pixel)>;
using LayerShader = std::function<Premultiplied(Vec2 p, double pixel)>;

struct RenderSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Samples per pixel along each axis (1 = one sample at the pixel centre).
    int samples = 1;
};

RasterImage render_opaque(RenderSize size, const SceneShader& shader, const FilmFinish& finish, unsigned threads);

// Straight-alpha RGBA. Fully transparent pixels get `empty_rgb` so that
// viewers which ignore alpha, or scale without premultiplying, show that colour.
RasterImage render_transparent(RenderSize size, const LayerShader& shader, Color empty_color, unsigned threads);

}  // namespace picgen
