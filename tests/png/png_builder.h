// Builds small PNG files in memory for tests: chunks with right (or wrong)
// CRCs, IHDR fields, zlib-compressed scanlines.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace png_test {

using Bytes = std::vector<std::uint8_t>;

Bytes ihdr_data(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth, std::uint8_t color_type,
                std::uint8_t interlace = 0);
Bytes be32(std::uint32_t value);
Bytes be16s(std::initializer_list<std::uint16_t> values);
// A complete zlib stream of `raw` (zlib's compress2).
Bytes zlib_compress(std::span<const std::uint8_t> raw);

class PngBuilder {
public:
    PngBuilder();  // starts with the signature
    PngBuilder& chunk(std::string_view type, std::span<const std::uint8_t> data);
    PngBuilder& chunk_with_bad_crc(std::string_view type, std::span<const std::uint8_t> data);
    PngBuilder& ihdr(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth, std::uint8_t color_type,
                     std::uint8_t interlace = 0);
    PngBuilder& idat_of_scanlines(std::span<const std::uint8_t> scanlines);  // compresses them
    PngBuilder& iend();
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// A one-IDAT file: IHDR, `before_idat` chunks are the caller's business, so
// this covers only the plain case of a picture and its scanlines.
Bytes simple_png(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth, std::uint8_t color_type,
                 std::span<const std::uint8_t> scanlines);

}  // namespace png_test
