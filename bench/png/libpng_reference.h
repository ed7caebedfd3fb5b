// Decoding with libpng into the same 24-bit RGB output as ours: the
// benchmark's yardstick.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace png_bench {

struct LibpngImage {
    std::uint32_t width = 0, height = 0;
    std::unique_ptr<std::uint8_t[]> rgb;  // width * height * 3
};

// Throws std::runtime_error when libpng refuses the file.
LibpngImage decode_with_libpng(std::span<const std::uint8_t> file);

}  // namespace png_bench
