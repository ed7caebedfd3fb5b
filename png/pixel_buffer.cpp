/*
 * Gives out blocks of bytes from one of two sources and returns each to the source it came from.
 * allocate() picks the source by size and records it in origin_, which release() later reads to
 * choose the matching call. Moves hand over all five fields together, so one object at a time owns
 * a block.
 */
#include "png/pixel_buffer.h"

#include <cstdlib>
#include <utility>

#include "base/large_block.h"
#include "png/png_decoder.h"

namespace png {
namespace {

base::Error out_of_memory(std::size_t size) {
    return base::out_of_memory("out of memory (could not allocate " + std::to_string(size) + " bytes)", size);
}

}  // namespace

std::optional<std::size_t> memory_refused(const base::Error& error) { return error.memory_refused; }

base::Result<PixelBuffer> PixelBuffer::allocate(std::size_t size) {
    // Without this, calloc(0) could return null and an empty buffer would be reported as out of
    // memory.
    if (size == 0) return PixelBuffer{};
    if (base::IsLargeBlock(size)) {
        std::uint8_t* start = base::MapLargeBlock(size);
        if (start == nullptr) return out_of_memory(size);
        return PixelBuffer(start, size, start, size, Origin::mapping);
    }
    void* block = std::calloc(size, 1);
    if (block == nullptr) return out_of_memory(size);
    return PixelBuffer(static_cast<std::uint8_t*>(block), size, block, size, Origin::heap);
}

PixelBuffer::PixelBuffer(std::uint8_t* data, std::size_t size, void* mapping, std::size_t mapping_size, Origin origin)
    : data_(data), size_(size), mapping_(mapping), mapping_size_(mapping_size), origin_(origin) {}

// The source ends with Origin::none, so its destructor frees nothing, and with a mapping_size_ of
// 0, so reuse() of 1 byte or more on it fails.
PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mapping_size_(std::exchange(other.mapping_size_, 0)),
      origin_(std::exchange(other.origin_, Origin::none)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
    // On self-assignment, release() would free the very block about to be taken over.
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapping_ = std::exchange(other.mapping_, nullptr);
        mapping_size_ = std::exchange(other.mapping_size_, 0);
        origin_ = std::exchange(other.origin_, Origin::none);
    }
    return *this;
}

PixelBuffer::~PixelBuffer() { release(); }

void PixelBuffer::release() {
    switch (origin_) {
    case Origin::none: break;
    case Origin::heap: std::free(mapping_); break;
    // Unmaps by mapping_size_, since shrink() may have made size_ smaller than the block.
    case Origin::mapping: base::UnmapLargeBlock(mapping_, mapping_size_); break;
    }
    data_ = nullptr;
    size_ = 0;
    mapping_ = nullptr;
    mapping_size_ = 0;
    origin_ = Origin::none;
}

}  // namespace png
