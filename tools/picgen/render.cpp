/*
 * Turns a shader, a function from position to colour, into an 8-bit raster by averaging a grid of
 * samples per pixel. Opaque pictures finish each average through develop_pixel, while transparent
 * ones are converted to straight alpha, encoded and dithered here. Each row writes only its own
 * slice of a buffer sized beforehand, so no locking is needed, but the shader must allow calls
 * from several threads at once.
 */
#include "render.h"

#include <algorithm>
#include <cmath>

#include "noise.h"
#include "parallel_rows.h"

namespace picgen {
namespace {

template <class Sample, class Shader>
Sample supersample(const RenderSize& size, const Shader& shader, std::uint32_t x, std::uint32_t y) {
    const double unit = 1.0 / static_cast<double>(size.height);
    const double step = unit / size.samples;
    Sample sum{};
    for (int sy = 0; sy < size.samples; ++sy) {
        for (int sx = 0; sx < size.samples; ++sx) {
            // Both axes divide by the height, which keeps pixels square, and y is flipped because
            // rows run downwards. With height 100 and 2 samples, the first sample of pixel (0, 0)
            // is at (0.0025, 0.9975).
            const Vec2 p{(x + (sx + 0.5) / size.samples) * unit, 1.0 - (y + (sy + 0.5) / size.samples) * unit};
            sum = sum + shader(p, step);
        }
    }
    return sum * (1.0 / (size.samples * size.samples));
}

// Clamps before narrowing, so 1.2 becomes 255 instead of wrapping round from 306.
std::uint8_t to_byte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0), 0l, 255l)); }

}  // namespace

RasterImage render_opaque(RenderSize size, const SceneShader& shader, const FilmFinish& finish, unsigned threads) {
    RasterImage image{size.width, size.height, PixelLayout::Rgb8, {}};
    image.pixels.resize(static_cast<std::size_t>(size.width) * size.height * 3);
    parallel_rows(size.height, threads, [&](std::uint32_t y) {
        std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * size.width * 3;
        for (std::uint32_t x = 0; x < size.width; ++x) {
            const Color c = supersample<Color>(size, shader, x, y);
            const auto rgb = develop_pixel(c, x, y, finish);
            std::copy(rgb.begin(), rgb.end(), row + std::size_t{x} * 3);
        }
    });
    return image;
}

RasterImage render_transparent(RenderSize size, const LayerShader& shader, Color empty_color, unsigned threads) {
    RasterImage image{size.width, size.height, PixelLayout::Rgba8, {}};
    image.pixels.resize(static_cast<std::size_t>(size.width) * size.height * 4);
    parallel_rows(size.height, threads, [&](std::uint32_t y) {
        std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * size.width * 4;
        for (std::uint32_t x = 0; x < size.width; ++x) {
            const Premultiplied p = supersample<Premultiplied>(size, shader, x, y);
            const double alpha = clamp01(p.alpha);
            // Half a step of dither keeps the gradients smooth; it never makes
            // an empty pixel visible because alpha is rounded first.
            const double dither = (hash01(x, y, 0xa1fa) - 0.5) / 255.0;
            const std::uint8_t a = to_byte(alpha);
            Color straight = empty_color;
            // Undoes the premultiplication with the unrounded alpha: 0.2 at alpha 0.5 becomes 0.4.
            if (a > 0) straight = p.color * (1.0 / std::max(alpha, 1e-6));
            // All three channels share one dither value, so the noise does not favour a channel;
            // empty pixels get none and keep empty_color exact.
            row[x * 4 + 0] = to_byte(encode_for_display(straight.r) + (a > 0 ? dither : 0.0));
            row[x * 4 + 1] = to_byte(encode_for_display(straight.g) + (a > 0 ? dither : 0.0));
            row[x * 4 + 2] = to_byte(encode_for_display(straight.b) + (a > 0 ? dither : 0.0));
            row[x * 4 + 3] = a;
        }
    });
    return image;
}

}  // namespace picgen
