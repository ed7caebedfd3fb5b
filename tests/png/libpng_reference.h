// libpng as the reference decoder of the tests: decodes a file held in
// memory to 8-bit RGBA (alpha 255 where the file has none), the same form
// as to_rgba8() gives for ours. Gamma is not applied.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace png_test {

struct LibpngResult {
    bool ok = false;
    std::string error;  // libpng's message when it refuses the file
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

LibpngResult decode_with_libpng(std::span<const std::uint8_t> file);

}  // namespace png_test
