// CRC-32 as PNG uses it for chunks (polynomial 0xEDB88320, reflected).
#pragma once

#include <cstdint>
#include <span>

namespace png {

// Continues a running CRC over `bytes`; start with crc = 0.
std::uint32_t crc32_update(std::uint32_t crc, std::span<const std::uint8_t> bytes);

inline std::uint32_t crc32(std::span<const std::uint8_t> bytes) { return crc32_update(0, bytes); }

}  // namespace png
