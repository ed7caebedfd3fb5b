// Large blocks of memory for pictures and window frames.
//
// The program fills a few hundred megabytes of fresh memory before it shows
// anything, so how that memory is first touched matters. On Linux a block
// of 2 MiB or more is mapped at a 2 MiB boundary with transparent huge page
// advice: a 24 MiB block then costs a dozen page faults on its first pass
// instead of six thousand, and far fewer misses of the processor's address
// cache while it is written. Other blocks, and every block on other
// systems, are the caller's to take from the heap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace base {

inline constexpr std::size_t kLargeBlockThreshold = std::size_t{2} << 20;

// Whether a block of `size` bytes is a large block here.
bool IsLargeBlock(std::size_t size);
// A zero-filled large block of `size` bytes, or nullptr when memory runs
// out. Only for sizes IsLargeBlock accepts.
std::uint8_t* MapLargeBlock(std::size_t size);
// Gives back a large block of `size` bytes (as asked for).
void UnmapLargeBlock(void* start, std::size_t size);
// The bytes of all large blocks mapped and not given back yet.
std::size_t LargeBlockBytesHeld();

}  // namespace base
