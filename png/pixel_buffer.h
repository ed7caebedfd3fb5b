// PixelBuffer: a move-only block of bytes that owns its memory.
//
// Decoded pictures are large (a 3840 x 2160 slide is 24 MiB of RGB), and the
// program decodes several of them before it shows anything, so the cost of
// first touching fresh pages matters: buffers of 2 MiB and more are large
// blocks (base/large_block.h; huge pages, filled in at once, on Linux).
// Smaller buffers, and every buffer on other systems, come from the C heap.
// Every buffer starts zero-filled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/large_block.h"
#include "base/result.h"

namespace png {

class PixelBuffer {
public:
    // Buffers of at least this many bytes are mapped with huge-page advice on Linux.
    static constexpr std::size_t kHugePageThreshold = base::kLargeBlockThreshold;

    PixelBuffer() = default;
    // A zero-filled buffer of `size` bytes, or an error when memory runs out.
    static base::Result<PixelBuffer> allocate(std::size_t size);

    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    ~PixelBuffer();

    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::span<std::uint8_t> span() { return {data_, size_}; }
    // Keeps only the first `size` bytes (no more than now) in view; the
    // memory stays allocated until the buffer goes. Lets a buffer that was
    // sized for a larger intermediate become the final, smaller result.
    void shrink(std::size_t size) {
        if (size < size_) size_ = size;
    }
    // Shows `size` bytes of the memory held, when it is large enough: bytes
    // beyond the former size keep whatever they held, they are not zeroed.
    // Returns false, changing nothing, when the memory held is smaller.
    bool reuse(std::size_t size) {
        if (size > mapping_size_) return false;
        size_ = size;
        return true;
    }
    std::span<const std::uint8_t> span() const { return {data_, size_}; }

private:
    enum class Origin { none, heap, mapping };
    PixelBuffer(std::uint8_t* data, std::size_t size, void* mapping, std::size_t mapping_size, Origin origin);
    void release();

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    void* mapping_ = nullptr;       // start of the mapping (or heap block) to give back; data_ starts there too
    std::size_t mapping_size_ = 0;  // its size: how many bytes the buffer can show
    Origin origin_ = Origin::none;
};

}  // namespace png
