/*
 * Checks the fixed header of a PNG and wraps the unchanged PNG bytes as a one-image icon.
 * IconFromPng relies on ReadIconImageInfo to refuse unsuitable input first, then writes the
 * directory fields little-endian, whereas the PNG header is read big-endian. Errors come back as
 * results, and no partial icon is returned.
 */
#include "tools/mkico/icon_file.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

namespace mkico {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, then the IHDR chunk: length, type, width, height, bit depth,
// colour type, compression, filter, interlace, CRC.
constexpr std::size_t kHeaderChunkEnd = 8 + 4 + 4 + 13 + 4;
constexpr int kColorTypeRgba = 6;
constexpr int kLargestSide = 256;
constexpr std::size_t kIconDirectorySize = 6;
constexpr std::size_t kIconEntrySize = 16;

// The caller must make sure that four bytes exist from `at` on; nothing is checked here.
std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

void AppendLittle16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Low half first, so 0x00000016 is stored as 16 00 00 00.
void AppendLittle32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    AppendLittle16(out, value & 0xFFFF);
    AppendLittle16(out, value >> 16);
}

// An icon directory entry keeps each side in one byte; 0 stands for 256.
std::uint8_t SideByte(int side) { return static_cast<std::uint8_t>(side == kLargestSide ? 0 : side); }

}  // namespace

base::Result<IconImageInfo> ReadIconImageInfo(std::span<const std::uint8_t> png) {
    // The length test comes first because it keeps the signature comparison and every fixed offset
    // below inside the span.
    if (png.size() < kHeaderChunkEnd || !std::equal(kPngSignature.begin(), kPngSignature.end(), png.begin())) {
        return base::make_error("not a PNG file");
    }
    const std::string type(png.begin() + 12, png.begin() + 16);
    // The chunk starts right after the 8 signature bytes: length at 8, type at 12, data at 16. An
    // IHDR chunk holds exactly 13 data bytes.
    if (BigEndian32(png, 8) != 13 || type != "IHDR") return base::make_error("PNG file without an image header");
    const std::uint32_t width = BigEndian32(png, 16);
    const std::uint32_t height = BigEndian32(png, 20);
    const int bit_depth = png[24];
    const int color_type = png[25];
    // The range is checked while the sides are still unsigned, so a huge value cannot turn
    // negative in the casts to int below.
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) {
        return base::make_error("an icon image is 1 to 256 pixels a side, this one is " + std::to_string(width) +
                                " x " + std::to_string(height));
    }
    if (color_type != kColorTypeRgba || bit_depth != 8) {
        return base::make_error("an icon image stored as PNG must be 8-bit RGBA (colour type 6, depth 8)");
    }
    return IconImageInfo{static_cast<int>(width), static_cast<int>(height), 32};
}

base::Result<std::vector<std::uint8_t>> IconFromPng(std::span<const std::uint8_t> png) {
    auto info = ReadIconImageInfo(png);
    if (!info) return info.error();
    // The entry stores the PNG size in 32 bits; leaving room for the 22 bytes in front keeps the
    // whole file within that range too.
    if (png.size() > std::numeric_limits<std::uint32_t>::max() - kIconDirectorySize - kIconEntrySize) {
        return base::make_error("PNG file too large for an icon");
    }
    std::vector<std::uint8_t> icon;
    icon.reserve(kIconDirectorySize + kIconEntrySize + png.size());
    AppendLittle16(icon, 0);  // reserved
    AppendLittle16(icon, 1);  // resource type: icon
    AppendLittle16(icon, 1);  // one image
    icon.push_back(SideByte(info->width));
    icon.push_back(SideByte(info->height));
    icon.push_back(0);        // no palette
    icon.push_back(0);        // reserved
    AppendLittle16(icon, 1);  // colour planes
    AppendLittle16(icon, static_cast<unsigned>(info->bits_per_pixel));
    AppendLittle32(icon, static_cast<std::uint32_t>(png.size()));
    // The image data starts right after the header and the single entry, at offset 6 + 16 = 22.
    AppendLittle32(icon, static_cast<std::uint32_t>(kIconDirectorySize + kIconEntrySize));
    icon.insert(icon.end(), png.begin(), png.end());
    return icon;
}

}  // namespace mkico
