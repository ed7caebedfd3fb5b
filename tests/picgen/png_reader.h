// A minimal, independent PNG reader for checking what the encoder writes:
// splits chunks (verifying each CRC), inflates IDAT and undoes the filters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"

namespace picgen_test {

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

struct DecodedPng {
    std::vector<Chunk> chunks;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bit_depth = 0;
    int color_type = 0;
    int interlace = 0;
    std::vector<std::uint8_t> filter_types;  // one per row
    std::vector<std::uint8_t> pixels;        // unfiltered rows, no filter bytes
};

base::Result<std::vector<Chunk>> split_chunks(const std::vector<std::uint8_t>& file);
base::Result<DecodedPng> decode(const std::vector<std::uint8_t>& file);

}  // namespace picgen_test
