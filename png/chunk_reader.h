// Walks the chunks of a PNG file one at a time, checking that each fits in
// the file, that its type is four letters, and whether its CRC matches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/result.h"

namespace png {

// A chunk type as its four bytes read big-endian, e.g. chunk_type("IDAT").
constexpr std::uint32_t chunk_type(const char (&name)[5]) {
    return (std::uint32_t(std::uint8_t(name[0])) << 24) | (std::uint32_t(std::uint8_t(name[1])) << 16) |
           (std::uint32_t(std::uint8_t(name[2])) << 8) | std::uint32_t(std::uint8_t(name[3]));
}

struct Chunk {
    std::uint32_t type = 0;
    std::span<const std::uint8_t> data;
    bool crc_ok = false;

    // Critical chunks have an upper-case first letter; a decoder must
    // understand every one of them.
    bool critical() const { return (type & 0x20000000u) == 0; }
    std::string name() const;
};

// Checks the 8-byte PNG signature at the start of `file`.
base::Result<void> check_signature(std::span<const std::uint8_t> file);

using Crc32Function = std::uint32_t (*)(std::span<const std::uint8_t> bytes);

class ChunkReader {
public:
    // `file` is the whole file; reading starts right after the signature.
    // `crc32` computes the CRCs that each chunk is checked against; nullptr
    // skips the check (crc_ok is then true), for a second walk over chunks
    // whose CRCs were checked on the first.
    ChunkReader(std::span<const std::uint8_t> file, Crc32Function crc32);

    // The next chunk, nothing at the end of the file, or an error when the
    // file ends inside a chunk or a chunk is malformed.
    base::Result<std::optional<Chunk>> next();

    // Offset of the next chunk to be read (for coming back to a chunk later).
    std::size_t offset() const { return offset_; }
    void seek(std::size_t offset) { offset_ = offset; }

private:
    std::span<const std::uint8_t> file_;
    Crc32Function crc32_;
    std::size_t offset_;
};

}  // namespace png
