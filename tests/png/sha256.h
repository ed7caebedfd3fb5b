// SHA-256 (FIPS 180-4), enough to fingerprint decoded pixels in tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace png_test {

// The digest of `bytes` as 64 lower-case hex digits.
std::string sha256_hex(std::span<const std::uint8_t> bytes);

}  // namespace png_test
