/*
 * Puts PNG files together in memory, one chunk after another. PngBuilder begins with the eight
 * signature bytes, and each further call appends at the end, so the order of calls is the order in
 * the file. The calls for particular chunks go through chunk(), which adds the length and the CRC.
 * Neither field values nor chunk order are checked, so a test can also write files that break the
 * format's rules.
 */
#include "png_builder.h"

#include <zlib.h>

#include <stdexcept>

namespace png_test {

Bytes be32(std::uint32_t v) {
    return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

Bytes be16s(std::initializer_list<std::uint16_t> values) {
    Bytes out;
    for (std::uint16_t v : values) {
        out.push_back(std::uint8_t(v >> 8));
        out.push_back(std::uint8_t(v));
    }
    return out;
}

Bytes ihdr_data(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth, std::uint8_t color_type,
                std::uint8_t interlace) {
    Bytes d = be32(width);
    const Bytes h = be32(height);
    d.insert(d.end(), h.begin(), h.end());
    // The two zeros are the compression and filter methods; with them the data has the 13 bytes of
    // an IHDR.
    d.insert(d.end(), {bit_depth, color_type, 0, 0, interlace});
    return d;
}

Bytes zlib_compress(std::span<const std::uint8_t> raw) {
    // `size` goes into compress2 as the room available and comes back as the length used, hence
    // the resize afterwards.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.resize(size);
    return out;
}

PngBuilder::PngBuilder() : bytes_{137, 80, 78, 71, 13, 10, 26, 10} {}

PngBuilder& PngBuilder::chunk(std::string_view type, std::span<const std::uint8_t> data) {
    const Bytes length = be32(static_cast<std::uint32_t>(data.size()));
    bytes_.insert(bytes_.end(), length.begin(), length.end());
    // The CRC covers the type and the data but not the length, so it starts here.
    const std::size_t typed_from = bytes_.size();
    bytes_.insert(bytes_.end(), type.begin(), type.end());
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    const uLong crc = crc32(0, bytes_.data() + typed_from, static_cast<uInt>(bytes_.size() - typed_from));
    const Bytes crc_bytes = be32(static_cast<std::uint32_t>(crc));
    bytes_.insert(bytes_.end(), crc_bytes.begin(), crc_bytes.end());
    return *this;
}

PngBuilder& PngBuilder::chunk_with_bad_crc(std::string_view type, std::span<const std::uint8_t> data) {
    chunk(type, data);
    // The file's last byte is now the low byte of the CRC just written.
    bytes_.back() ^= 0x01;
    return *this;
}

PngBuilder& PngBuilder::ihdr(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth, std::uint8_t color_type,
                             std::uint8_t interlace) {
    return chunk("IHDR", ihdr_data(width, height, bit_depth, color_type, interlace));
}

PngBuilder& PngBuilder::idat_of_scanlines(std::span<const std::uint8_t> scanlines) {
    return chunk("IDAT", zlib_compress(scanlines));
}

PngBuilder& PngBuilder::iend() { return chunk("IEND", {}); }

Bytes simple_png(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth, std::uint8_t color_type,
                 std::span<const std::uint8_t> scanlines) {
    return PngBuilder().ihdr(width, height, bit_depth, color_type).idat_of_scanlines(scanlines).iend().bytes();
}

}  // namespace png_test
