// A small PNG writer: 8-bit RGB or RGBA, non-interlaced, with an optional
// gAMA chunk, adaptive per-row filtering and zlib-compressed IDAT chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/result.h"

namespace picgen {

enum class PixelLayout { Rgb8, Rgba8 };

inline std::size_t bytes_per_pixel(PixelLayout layout) { return layout == PixelLayout::Rgb8 ? 3 : 4; }

// Rows top to bottom, each `width * bytes_per_pixel` bytes, no padding.
struct RasterImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    PixelLayout layout = PixelLayout::Rgb8;
    std::vector<std::uint8_t> pixels;
};

struct PngOptions {
    // Value of the gAMA chunk (display exponent inverse times 100000), if any.
    std::optional<std::uint32_t> gamma;
    int compression_level = 9;
    // Largest IDAT payload; the compressed stream is split across chunks.
    std::size_t max_idat_bytes = 1u << 20;
};

base::Result<std::vector<std::uint8_t>> encode_png(const RasterImage& image, const PngOptions& options);

base::Result<void> write_binary_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace picgen
