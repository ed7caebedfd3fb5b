// Checks of the zlib wrapper (RFC 1950) shared by both inflaters, so that
// they reject the same streams with the same words.
#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"

namespace png {

inline constexpr std::size_t kZlibHeaderBytes = 2;
inline constexpr std::size_t kAdlerBytes = 4;

// The two header bytes: deflate, window at most 32 KiB, check bits right, no
// preset dictionary.
base::Result<void> check_zlib_header(std::span<const std::uint8_t> zlib_stream);

base::Error image_data_ends_early();
base::Error image_data_too_long();
base::Error bad_adler32();

}  // namespace png
