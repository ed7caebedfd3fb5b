// The seam between the decoder and a zlib library: inflating the image data
// and the CRC-32 of chunks (both libraries have fast CRC code, faster than a
// table of our own).
//
// An inflater decompresses one zlib stream (RFC 1950: header, deflate data,
// Adler-32) into `out`, which must come out exactly full: the caller knows
// the size of the image data in advance. Errors come back as values:
//   - a bad header or corrupt deflate data,
//   - too little data ("image data ends early"),
//   - more data than `out` holds,
//   - a wrong Adler-32 checksum.
// Bytes after the end of the zlib stream are ignored.
//
// Two implementations exist, on libdeflate (Linux, the fast one) and on
// zlib (everywhere, the Windows build's).
#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"

namespace png {

struct ZlibBackend {
    base::Result<void> (*inflate)(std::span<const std::uint8_t> zlib_stream, std::span<std::uint8_t> out);
    std::uint32_t (*crc32)(std::span<const std::uint8_t> bytes);  // PNG's (and zlib's) CRC-32
};

base::Result<void> inflate_with_libdeflate(std::span<const std::uint8_t> zlib_stream, std::span<std::uint8_t> out);
std::uint32_t crc32_with_libdeflate(std::span<const std::uint8_t> bytes);
inline constexpr ZlibBackend kLibdeflateBackend{inflate_with_libdeflate, crc32_with_libdeflate};

base::Result<void> inflate_with_zlib(std::span<const std::uint8_t> zlib_stream, std::span<std::uint8_t> out);
std::uint32_t crc32_with_zlib(std::span<const std::uint8_t> bytes);
inline constexpr ZlibBackend kZlibBackend{inflate_with_zlib, crc32_with_zlib};

}  // namespace png
