#include "png/pixel_buffer.h"

#include <cstdlib>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace png {
namespace {

base::Error out_of_memory(std::size_t size) {
    return base::make_error("out of memory (could not allocate " + std::to_string(size) +
                            " bytes)");
}

#if defined(__linux__)
// Maps `size` bytes starting on a 2 MiB boundary, so that the kernel can back
// the whole range with huge pages. Returns the start, or nullptr.
std::uint8_t* map_aligned(std::size_t size, std::size_t& mapped_size) {
    const std::size_t alignment = PixelBuffer::kHugePageThreshold;
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    if (size > SIZE_MAX - alignment - page) return nullptr;
    const std::size_t rounded = (size + page - 1) / page * page;
    const std::size_t reserve = rounded + alignment;
    void* raw = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (base + alignment - 1) / alignment * alignment;
    const std::size_t head = aligned - base;
    const std::size_t tail = reserve - head - rounded;
    if (head != 0) munmap(raw, head);
    if (tail != 0) munmap(reinterpret_cast<void*>(aligned + rounded), tail);
    auto* start = reinterpret_cast<std::uint8_t*>(aligned);
    madvise(start, rounded, MADV_HUGEPAGE);  // advice only: failure changes nothing
    mapped_size = rounded;
    return start;
}
#endif

}  // namespace

base::Result<PixelBuffer> PixelBuffer::allocate(std::size_t size) {
    if (size == 0) return PixelBuffer{};
#if defined(__linux__)
    if (size >= kHugePageThreshold) {
        std::size_t mapped_size = 0;
        std::uint8_t* start = map_aligned(size, mapped_size);
        if (start == nullptr) return out_of_memory(size);
        return PixelBuffer(start, size, start, mapped_size, Origin::mapping);
    }
#endif
    void* block = std::calloc(size, 1);
    if (block == nullptr) return out_of_memory(size);
    return PixelBuffer(static_cast<std::uint8_t*>(block), size, block, size, Origin::heap);
}

PixelBuffer::PixelBuffer(std::uint8_t* data, std::size_t size, void* mapping,
                         std::size_t mapping_size, Origin origin)
    : data_(data), size_(size), mapping_(mapping), mapping_size_(mapping_size), origin_(origin) {}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mapping_size_(std::exchange(other.mapping_size_, 0)),
      origin_(std::exchange(other.origin_, Origin::none)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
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
        case Origin::none:
            break;
        case Origin::heap:
            std::free(mapping_);
            break;
        case Origin::mapping:
#if defined(__linux__)
            munmap(mapping_, mapping_size_);
#endif
            break;
    }
    data_ = nullptr;
    size_ = 0;
    mapping_ = nullptr;
    mapping_size_ = 0;
    origin_ = Origin::none;
}

}  // namespace png
