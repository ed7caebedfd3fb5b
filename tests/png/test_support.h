// Small helpers shared by the PNG tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "png/png_decoder.h"

namespace png_test {

// The whole file, or an empty vector when it cannot be read.
std::vector<std::uint8_t> read_file(const std::filesystem::path& path);

// Interleaves the planes into R, G, B, A per pixel (A = 255 without alpha).
std::vector<std::uint8_t> to_rgba8(const png::Image& image);

// One pixel of a decoded picture as {r, g, b, a}.
std::vector<int> pixel_at(const png::Image& image, std::uint32_t x, std::uint32_t y);

// Where the shared test images live (OMBRIVEL_SHARED_DIR).
std::filesystem::path shared_dir();

}  // namespace png_test
