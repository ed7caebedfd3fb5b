/*
 * Steps through a PNG file held in memory and hands out its chunks as views into the file's bytes,
 * which must outlive them. ChunkReader skips the signature without testing it; that is the
 * separate job of check_signature(). next() moves the offset only after a chunk has passed its
 * checks, so a failed call leaves it in place. A wrong CRC is not an error here: it is reported as
 * crc_ok = false for the caller to judge.
 */
#include "png/chunk_reader.h"

#include <algorithm>
#include <array>

#include "png/byte_order.h"

namespace png {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr std::size_t kChunkOverhead = 12;  // length, type, CRC

bool is_letter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string printable_type(const std::uint8_t* p) {
    std::string s;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t c = p[i];
        if (c >= 0x20 && c < 0x7F) {
            s += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            s += "\\x";
            s += kHex[c >> 4];
            s += kHex[c & 15];
        }
    }
    return s;
}

}  // namespace

std::string Chunk::name() const {
    const std::uint8_t bytes[4] = {std::uint8_t(type >> 24), std::uint8_t(type >> 16), std::uint8_t(type >> 8),
                                   std::uint8_t(type)};
    return printable_type(bytes);
}

base::Result<void> check_signature(std::span<const std::uint8_t> file) {
    if (file.size() < kSignature.size()) {
        // Compares only the bytes present, so a cut-off signature, or an empty file, is told apart
        // from wrong bytes.
        if (std::equal(file.begin(), file.end(), kSignature.begin()))
            return base::make_error("not a PNG file (file ends inside the signature)");
        return base::make_error("not a PNG file (bad signature)");
    }
    if (std::equal(kSignature.begin(), kSignature.end(), file.begin())) return {};
    // The first four bytes right but the line-ending bytes changed: the file
    // went through a text-mode transfer.
    if (std::equal(kSignature.begin(), kSignature.begin() + 4, file.begin()))
        return base::make_error("not a PNG file (signature damaged by a text-mode transfer)");
    return base::make_error("not a PNG file (bad signature)");
}

// The min keeps offset_ within a file shorter than the signature; otherwise the subtraction in
// next() would wrap.
ChunkReader::ChunkReader(std::span<const std::uint8_t> file, Crc32Function crc32)
    : file_(file), crc32_(crc32), offset_(std::min(file.size(), kSignature.size())) {}

base::Result<std::optional<Chunk>> ChunkReader::next() {
    const std::size_t left = file_.size() - offset_;
    if (left == 0) return std::optional<Chunk>{};
    if (left < 8) return base::make_error("file ends inside a chunk header");
    const std::uint8_t* head = file_.data() + offset_;
    const std::uint32_t length = read_be32(head);
    const std::uint8_t* type = head + 4;
    if (!std::all_of(type, type + 4, is_letter))
        return base::make_error("invalid chunk type \"" + printable_type(type) + "\"");
    const std::string name = printable_type(type);
    if (length > 0x7FFFFFFFu) return base::make_error(name + ": chunk length out of range");
    // The first test keeps left - kChunkOverhead from wrapping. With 20 bytes left, length may be
    // at most 8.
    if (left < kChunkOverhead || length > left - kChunkOverhead)
        return base::make_error(name + ": chunk extends past the end of the file");

    Chunk chunk;
    chunk.type = read_be32(type);
    chunk.data = file_.subspan(offset_ + 8, length);
    const std::uint32_t stored_crc = read_be32(head + 8 + length);
    // The CRC covers the type and the data but not the length field, hence length + 4 bytes from
    // offset_ + 4.
    chunk.crc_ok = crc32_ == nullptr || crc32_(file_.subspan(offset_ + 4, std::size_t{length} + 4)) == stored_crc;
    offset_ += kChunkOverhead + length;
    return std::optional<Chunk>{chunk};
}

}  // namespace png
