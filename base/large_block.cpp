#include "base/large_block.h"

#include <atomic>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace base {

namespace {

std::atomic<std::size_t> bytes_held{0};

}  // namespace

std::size_t LargeBlockBytesHeld() { return bytes_held.load(std::memory_order_relaxed); }

#if defined(__linux__)
namespace {

std::size_t PageRounded(std::size_t size) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

}  // namespace

bool IsLargeBlock(std::size_t size) { return size >= kLargeBlockThreshold && size <= SIZE_MAX / 2; }

std::uint8_t* MapLargeBlock(std::size_t size) {
    const std::size_t alignment = kLargeBlockThreshold;
    const std::size_t rounded = PageRounded(size);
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
    // Advice only: a kernel that cannot or will not changes nothing. (The
    // block is not populated up front: measured, filling it in one call cost
    // more time than the dozen faults of its first pass.)
    madvise(start, rounded, MADV_HUGEPAGE);
    bytes_held.fetch_add(rounded, std::memory_order_relaxed);
    return start;
}

void UnmapLargeBlock(void* start, std::size_t size) {
    if (!start) return;
    munmap(start, PageRounded(size));
    bytes_held.fetch_sub(PageRounded(size), std::memory_order_relaxed);
}

#else

bool IsLargeBlock(std::size_t) { return false; }
std::uint8_t* MapLargeBlock(std::size_t) { return nullptr; }
void UnmapLargeBlock(void*, std::size_t) {}

#endif

}  // namespace base
