/*
 * Turns the bytes of a version resource into a tree of blocks by recursive descent. Parse starts a
 * Reader at offset 0, and BlockAt reads one header, key and value, then calls itself for the
 * children. Each call hands back through `end` where its block stopped, which is how the parent
 * finds the next sibling. Values are copied out of the input, and the accessors of Block decode
 * those copies on demand.
 */
#include "version_record.h"

namespace version_record {
namespace {

// Rounds up to a multiple of 4: 50 gives 52, and 52 stays 52. Offsets count from the start of the
// resource, not of the block.
std::size_t Align4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    base::Result<Block> BlockAt(std::size_t start, std::size_t& end) {
        // Word does not check its range, so the six header bytes must be known to exist before it
        // is called.
        if (start + 6 > bytes_.size()) return base::make_error("block header past the end");
        const std::size_t length = Word(start);
        const std::size_t value_length = Word(start + 2);
        const std::uint16_t type = Word(start + 4);
        // The minimum of 6 also makes every child move the parent's loop forward.
        if (length < 6 || start + length > bytes_.size()) return base::make_error("block length out of range");
        end = start + length;
        if (type > 1) return base::make_error("block type is neither text nor binary");

        Block block;
        block.text = type == 1;
        std::size_t at = start + 6;
        for (;; at += 2) {
            if (at + 2 > end) return base::make_error("block key without its end");
            const std::uint16_t c = Word(at);
            if (c == 0) break;
            if (c > 0x7F) return base::make_error("block key is not ASCII");
            block.key.push_back(static_cast<char>(c));
        }
        at = Align4(at + 2);
        // Text lengths count 16-bit characters: 9 means 18 bytes.
        const std::size_t value_bytes = block.text ? value_length * 2 : value_length;
        if (at + value_bytes > end) return base::make_error("value of " + block.key + " past the block");
        block.value.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                           bytes_.begin() + static_cast<std::ptrdiff_t>(at + value_bytes));
        at = Align4(at + value_bytes);
        // Padding can carry `at` beyond `end`, hence `<` and not `!=`.
        while (at < end) {
            std::size_t child_end = 0;
            auto child = BlockAt(at, child_end);
            if (!child) return child.error();
            block.children.push_back(std::move(*child));
            at = Align4(child_end);
        }
        return block;
    }

private:
    std::uint16_t Word(std::size_t at) const { return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8)); }
    std::span<const std::uint8_t> bytes_;
};

}  // namespace

// Keeps the low byte of each 16-bit character; an odd last byte is left out.
std::string Block::Text() const {
    std::string out;
    for (std::size_t i = 0; i + 1 < value.size(); i += 2) out.push_back(static_cast<char>(value[i]));
    while (!out.empty() && out.back() == '\0') out.pop_back();
    return out;
}

std::uint32_t Block::Dword(std::size_t index) const {
    const std::size_t at = index * 4;
    // A number not wholly inside the value reads as 0, the same as a stored zero.
    if (at + 4 > value.size()) return 0;
    // The top byte is widened before its shift, because 0xFE << 24 does not fit a signed int.
    return static_cast<std::uint32_t>(value[at] | (value[at + 1] << 8) | (value[at + 2] << 16)) |
           (static_cast<std::uint32_t>(value[at + 3]) << 24);
}

std::uint16_t Block::Word(std::size_t index) const {
    const std::size_t at = index * 2;
    if (at + 2 > value.size()) return 0;
    return static_cast<std::uint16_t>(value[at] | (value[at + 1] << 8));
}

base::Result<Block> Parse(std::span<const std::uint8_t> resource) {
    std::size_t end = 0;
    return Reader(resource).BlockAt(0, end);
}

}  // namespace version_record
