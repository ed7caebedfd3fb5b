// The PNG decoder: turns a PNG file held in memory into 8-bit RGB (+ alpha).
//
// Accepts every standard PNG: colour types 0, 2, 3, 4, 6 with every bit depth
// PNG allows for them, Adam7 interlacing, PLTE, tRNS and gAMA. Output is
// always 8 bits per sample: 16-bit samples keep their high byte, gray of 1, 2
// and 4 bits is stretched by bit replication. Other ancillary chunks do not
// change the picture.
//
// The input is untrusted: every chunk CRC and the zlib stream (header, data,
// Adler-32) are checked, chunk order is enforced, and every problem comes
// back as a base::Error with a short message; the decoder never reads or
// writes outside a buffer.
//
// Size bound (the same for 32- and 64-bit builds), over it decode() fails
// with "image too large ...":
//   - width and height at most kMaxDimension (32768) pixels each;
//   - width * height at most kMaxPixels (64 Mi pixels);
//   - the decompressed scanlines (all rows with their filter bytes, all
//     Adam7 passes) at most kMaxScanlineBytes (256 MiB); this only bites for
//     16-bit images with several channels, e.g. 16-bit RGBA above 32 Mi pixels.
// Working memory of one decode is therefore at most: the output (RGB at most
// 192 MiB plus alpha at most 64 MiB), the scanlines (at most 256 MiB) and a
// copy of the compressed image data when it is split over several IDAT
// chunks (never more than the file itself): about 512 MiB plus the file size,
// which a 32-bit process can hold. Running out of memory is also an error.
//
// decode() is re-entrant: it keeps no state between calls, so several
// pictures can be decoded on several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/result.h"
#include "png/pixel_buffer.h"

namespace png {

inline constexpr std::uint32_t kMaxDimension = 32768;
inline constexpr std::uint64_t kMaxPixels = std::uint64_t{64} << 20;
inline constexpr std::uint64_t kMaxScanlineBytes = std::uint64_t{256} << 20;

struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    PixelBuffer rgb;    // width * height * 3 bytes: R, G, B; rows top to bottom, no padding
    PixelBuffer alpha;  // width * height bytes when the picture has alpha, else empty

    bool has_alpha() const { return !alpha.empty(); }
};

struct DecodeOptions {
    // Map colour samples through the file's gAMA value (when it has one) to a
    // display gamma of 2.2. Alpha is never mapped.
    bool apply_gamma = true;
};

base::Result<Image> decode(std::span<const std::uint8_t> file, const DecodeOptions& options = {});

// decode() into an Image the caller already has: its buffers are used again
// when they are large enough, so picture after picture of one size decodes
// without asking the system for new memory (as a caller of libpng hands it
// the rows to fill). On error `image` is left empty (0 x 0), its memory kept.
base::Result<void> decode_into(std::span<const std::uint8_t> file, Image& image, const DecodeOptions& options = {});

// Whether `error`, from decode(), says that memory ran out, and then the
// bytes of the block the system refused (0 where that was the inflater's
// own state, whose size is not known); nothing for any other error. Such a
// file may be sound: it was not read to its end.
std::optional<std::size_t> memory_refused(const base::Error& error);

// The inflater behind decode() in this library: "libdeflate" or "zlib".
const char* inflater_name();

}  // namespace png
