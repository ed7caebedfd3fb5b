/*
 * Turns the 13 bytes of an IHDR chunk into a checked ImageHeader and works out how its scanlines
 * are laid out. parse_image_header stops at the first failed check and asks scanline_bytes for the
 * decompressed size once the format is known. That function adds up the passes from passes_of, so
 * interlaced and plain pictures share one calculation.
 */
#include "png/image_header.h"

#include <string>

#include "png/byte_order.h"
#include "png/png_decoder.h"

namespace png {
namespace {

bool depth_allowed(ColorType type, unsigned depth) {
    switch (type) {
    case ColorType::gray: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case ColorType::palette: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case ColorType::rgb:
    case ColorType::gray_alpha:
    case ColorType::rgba: return depth == 8 || depth == 16;
    }
    return false;
}

bool color_type_known(unsigned value) { return value == 0 || value == 2 || value == 3 || value == 4 || value == 6; }

}  // namespace

unsigned ImageHeader::channels() const {
    switch (color_type) {
    case ColorType::gray:
    case ColorType::palette: return 1;
    case ColorType::gray_alpha: return 2;
    case ColorType::rgb: return 3;
    case ColorType::rgba: return 4;
    }
    return 1;
}

base::Result<ImageHeader> parse_image_header(std::span<const std::uint8_t> data) {
    if (data.size() != 13)
        return base::make_error("IHDR: wrong length " + std::to_string(data.size()) + " (must be 13)");
    ImageHeader h;
    h.width = read_be32(data.data());
    h.height = read_be32(data.data() + 4);
    const unsigned depth = data[8];
    const unsigned type = data[9];
    if (h.width == 0) return base::make_error("IHDR: width is zero");
    if (h.height == 0) return base::make_error("IHDR: height is zero");
    if (h.width > 0x7FFFFFFFu || h.height > 0x7FFFFFFFu)
        return base::make_error("IHDR: width or height out of range (above 2^31 - 1)");
    // The raw byte is checked before the cast, so color_type only receives a value that has an
    // enumerator.
    if (!color_type_known(type)) return base::make_error("IHDR: invalid colour type " + std::to_string(type));
    h.color_type = static_cast<ColorType>(type);
    if (!depth_allowed(h.color_type, depth))
        return base::make_error("IHDR: bit depth " + std::to_string(depth) + " is not allowed for colour type " +
                                std::to_string(type));
    h.bit_depth = static_cast<std::uint8_t>(depth);
    if (data[10] != 0) return base::make_error("IHDR: unknown compression method " + std::to_string(data[10]));
    if (data[11] != 0) return base::make_error("IHDR: unknown filter method " + std::to_string(data[11]));
    if (data[12] > 1) return base::make_error("IHDR: unknown interlace method " + std::to_string(data[12]));
    h.interlaced = data[12] == 1;

    const std::string size = std::to_string(h.width) + " x " + std::to_string(h.height);
    if (h.width > kMaxDimension || h.height > kMaxDimension)
        return base::make_error("image too large: " + size + " (at most " + std::to_string(kMaxDimension) +
                                " pixels each way)");
    // Both sides can pass and the area still fail: 32768 x 32768 is 1024 Mi pixels against a limit
    // of 64 Mi.
    if (std::uint64_t{h.width} * h.height > kMaxPixels)
        return base::make_error("image too large: " + size + " (at most " + std::to_string(kMaxPixels) + " pixels)");
    // Comes last because it needs depth, colour type and interlacing filled in: 8192 x 8192 in
    // 16-bit RGBA just meets the pixel limit but needs over 512 MiB.
    if (scanline_bytes(h) > kMaxScanlineBytes)
        return base::make_error("image too large: " + size + " needs more than " +
                                std::to_string(kMaxScanlineBytes >> 20) + " MiB of scanlines");
    return h;
}

PassList passes_of(const ImageHeader& header) {
    PassList list;
    if (!header.interlaced) {
        list.passes[0] = Pass{0, 0, 1, 1, header.width, header.height};
        list.count = 1;
        return list;
    }
    static constexpr std::uint32_t kAdam7[7][4] = {
        {0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2},
    };
    for (std::size_t i = 0; i < 7; ++i) {
        const auto [x0, y0, dx, dy] = kAdam7[i];
        Pass& p = list.passes[i];
        p = Pass{x0, y0, dx, dy, 0, 0};
        // Counts the columns x0, x0 + dx, ... inside the picture, rounding up: width 5 with x0 1
        // and dx 2 gives 2, columns 1 and 3. The guard keeps the unsigned subtraction from
        // wrapping and leaves 0 when the pass starts beyond the edge.
        if (header.width > x0) p.width = (header.width - x0 + dx - 1) / dx;
        if (header.height > y0) p.height = (header.height - y0 + dy - 1) / dy;
    }
    list.count = 7;
    return list;
}

std::uint64_t scanline_bytes(const ImageHeader& header) {
    std::uint64_t total = 0;
    const PassList passes = passes_of(header);
    for (const Pass& p : passes.view()) {
        // Without this a pass of width 0 would still add one filter byte for each of its rows.
        if (p.empty()) continue;
        // Rows are padded to whole bytes: ten 1-bit pixels take 2 bytes plus the filter byte, 3 in
        // all.
        const std::uint64_t row = (std::uint64_t{p.width} * header.bits_per_pixel() + 7) / 8 + 1;
        total += row * p.height;
    }
    return total;
}

}  // namespace png
