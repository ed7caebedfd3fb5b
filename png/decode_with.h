// The decoder with its zlib library chosen by the caller. png::decode() is
// this with the build's default; benchmarks and the fuzzer use it to run both
// libraries in one program.
#pragma once

#include "png/inflate.h"
#include "png/png_decoder.h"

namespace png {

base::Result<Image> decode_with(std::span<const std::uint8_t> file, const DecodeOptions& options,
                                const ZlibBackend& backend);

// png::decode_into() with the zlib library chosen by the caller.
base::Result<void> decode_into_with(std::span<const std::uint8_t> file, const DecodeOptions& options,
                                    const ZlibBackend& backend, Image& image);

}  // namespace png
