// The seam between the decoder and a zlib library: inflating the image data
// and the CRC-32 of chunks (both libraries have fast CRC code, faster than a
// table of our own).
//
// An inflater decompresses one zlib stream (RFC 1950: header, deflate data,
// Adler-32) into `out`, which must come out exactly full: the caller knows
// the size of the image data in advance. It hands back the Adler-32 stored at
// the end of the stream without comparing it: the decoder sums the bytes
// itself as it unfilters them, row by row while each row is in the cache,
// which saves a whole pass over the image data. Errors come back as values:
//   - a bad header or corrupt deflate data,
//   - too little data, the Adler-32 included ("image data ends early"),
//   - more data than `out` holds.
// Bytes after the end of the zlib stream are ignored.
//
// Two implementations exist, on libdeflate (Linux, the fast one) and on
// zlib (everywhere, the Windows build's).
#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"

namespace png {

// The Adler-32 of a whole stream starts from this value.
inline constexpr std::uint32_t kAdlerStart = 1;

struct ZlibBackend {
    // Returns the stream's stored Adler-32, not yet compared with `out`.
    base::Result<std::uint32_t> (*inflate)(std::span<const std::uint8_t> zlib_stream, std::span<std::uint8_t> out);
    // Continues a running Adler-32 over `bytes`.
    std::uint32_t (*adler32)(std::uint32_t adler, std::span<const std::uint8_t> bytes);
    std::uint32_t (*crc32)(std::span<const std::uint8_t> bytes);  // PNG's (and zlib's) CRC-32
};

base::Result<std::uint32_t> inflate_with_libdeflate(std::span<const std::uint8_t> zlib_stream,
                                                    std::span<std::uint8_t> out);
std::uint32_t adler32_with_libdeflate(std::uint32_t adler, std::span<const std::uint8_t> bytes);
std::uint32_t crc32_with_libdeflate(std::span<const std::uint8_t> bytes);
inline constexpr ZlibBackend kLibdeflateBackend{inflate_with_libdeflate, adler32_with_libdeflate,
                                                crc32_with_libdeflate};

base::Result<std::uint32_t> inflate_with_zlib(std::span<const std::uint8_t> zlib_stream, std::span<std::uint8_t> out);
std::uint32_t adler32_with_zlib(std::uint32_t adler, std::span<const std::uint8_t> bytes);
std::uint32_t crc32_with_zlib(std::span<const std::uint8_t> bytes);
inline constexpr ZlibBackend kZlibBackend{inflate_with_zlib, adler32_with_zlib, crc32_with_zlib};

}  // namespace png
