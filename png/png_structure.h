// Reads every chunk of a PNG file from signature to IEND, enforces the chunk
// order rules, and keeps what drawing the picture needs: the header, the
// palette, the transparency, the gamma and where the image data lies.
//
// Rules, as the common decoders apply them:
//   - IHDR comes first, once; IEND ends the file and needs image data before it.
//   - A critical chunk with a bad CRC, or one this decoder does not know, is
//     an error. An ancillary chunk with a bad CRC is dropped.
//   - PLTE comes once, before IDAT; a palette image needs one. A malformed
//     PLTE is an error for a palette image and ignored for other images.
//   - The image data is the first run of consecutive IDAT chunks; IDAT
//     chunks after some other chunk are ignored (if the first run is short,
//     decoding reports that the image data ends early).
//   - tRNS and gAMA that are malformed, repeated or out of place are ignored.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/result.h"
#include "png/chunk_reader.h"
#include "png/image_header.h"

namespace png {

struct Rgb8 {
    std::uint8_t r, g, b;
};

struct TransparentColor {
    std::uint16_t gray = 0;                      // for colour type 0
    std::uint16_t red = 0, green = 0, blue = 0;  // for colour type 2
};

struct PngStructure {
    ImageHeader header;

    // Palette entries past `palette_size` are black; for palette images the
    // palette is cut to the 2^bit_depth entries that indices can reach.
    std::array<Rgb8, 256> palette{};
    unsigned palette_size = 0;

    // From tRNS: per palette entry alpha (255 past the chunk's length), or the
    // transparent colour of a gray or RGB image.
    bool has_transparency = false;
    std::array<std::uint8_t, 256> palette_alpha{};
    TransparentColor transparent_color;

    std::uint32_t gamma = 0;  // gAMA value * 100000; 0 when there is none

    // The first run of consecutive IDAT chunks: where its first chunk starts
    // in the file, how many chunks, and how many data bytes in all.
    std::size_t idat_offset = 0;
    std::size_t idat_chunks = 0;
    std::size_t idat_bytes = 0;
};

base::Result<PngStructure> read_structure(std::span<const std::uint8_t> file, Crc32Function crc32);

}  // namespace png
