// The IHDR chunk: picture size and pixel format, validated, plus the sizes
// derived from them (bits per pixel, bytes per scanline, Adam7 passes).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/result.h"

namespace png {

enum class ColorType : std::uint8_t { gray = 0, rgb = 2, palette = 3, gray_alpha = 4, rgba = 6 };

struct ImageHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bit_depth = 0;
    ColorType color_type = ColorType::gray;
    bool interlaced = false;

    unsigned channels() const;
    unsigned bits_per_pixel() const { return channels() * bit_depth; }
    // Bytes between a pixel and the same channel of its left neighbour in the
    // filter arithmetic: at least 1.
    unsigned filter_stride() const { return bits_per_pixel() < 8 ? 1 : bits_per_pixel() / 8; }
    // Bytes of one scanline of `pixels` pixels, without its filter byte. The
    // size bound keeps this far from overflow.
    std::size_t row_bytes(std::uint32_t pixels) const { return (std::size_t{pixels} * bits_per_pixel() + 7) / 8; }
};

// Parses and checks the 13 data bytes of IHDR, including the size bound of
// png_decoder.h.
base::Result<ImageHeader> parse_image_header(std::span<const std::uint8_t> data);

// One Adam7 pass (or the whole picture when not interlaced): the pixels at
// (x0 + i * dx, y0 + j * dy) that exist in the picture.
struct Pass {
    std::uint32_t x0, y0, dx, dy;
    std::uint32_t width, height;  // may be 0: an empty pass has no scanlines at all

    bool empty() const { return width == 0 || height == 0; }
};

// The passes a picture is stored in: seven when interlaced, else one.
struct PassList {
    std::array<Pass, 7> passes{};
    std::size_t count = 0;
    // Only on a named list: a span into a temporary list would dangle (e.g.
    // in `for (const Pass& p : passes_of(h).view())`).
    std::span<const Pass> view() const& { return {passes.data(), count}; }
    std::span<const Pass> view() const&& = delete;
};
PassList passes_of(const ImageHeader& header);

// Bytes of decompressed image data: every scanline of every non-empty pass
// with its filter byte.
std::uint64_t scanline_bytes(const ImageHeader& header);

}  // namespace png
