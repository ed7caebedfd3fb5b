/*
 * Loads files whole and turns decoded pictures, held as an RGB plane plus an optional alpha plane,
 * into interleaved or single-pixel values that tests can compare, with 255 standing for absent
 * alpha.
 */
#include "test_support.h"

#include <fstream>
#include <iterator>

namespace png_test {

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> to_rgba8(const png::Image& image) {
    const std::size_t pixels = std::size_t{image.width} * image.height;
    std::vector<std::uint8_t> out(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        out[4 * i] = image.rgb.data()[3 * i];
        out[4 * i + 1] = image.rgb.data()[3 * i + 1];
        out[4 * i + 2] = image.rgb.data()[3 * i + 2];
        out[4 * i + 3] = image.has_alpha() ? image.alpha.data()[i] : 255;
    }
    return out;
}

std::vector<int> pixel_at(const png::Image& image, std::uint32_t x, std::uint32_t y) {
    // No bounds check: x and y must lie inside the picture. With width 10, (3, 2) is pixel 23, so
    // its red is byte 69.
    const std::size_t i = std::size_t{y} * image.width + x;
    const std::uint8_t* p = image.rgb.data() + 3 * i;
    return {p[0], p[1], p[2], image.has_alpha() ? image.alpha.data()[i] : 255};
}

std::filesystem::path shared_dir() { return OMBRIVEL_SHARED_DIR; }

}  // namespace png_test
