// The seam between the decoder and a zlib implementation.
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

using Inflater = base::Result<void> (*)(std::span<const std::uint8_t> zlib_stream, std::span<std::uint8_t> out);

base::Result<void> inflate_with_libdeflate(std::span<const std::uint8_t> zlib_stream, std::span<std::uint8_t> out);
base::Result<void> inflate_with_zlib(std::span<const std::uint8_t> zlib_stream, std::span<std::uint8_t> out);

}  // namespace png
