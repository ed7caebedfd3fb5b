#include "held_memory.h"

#include <malloc.h>

#include "base/large_block.h"

namespace sim {

std::size_t HeldBytes() {
    const struct mallinfo2 heap = mallinfo2();
    // Arena blocks in use, blocks malloc mapped separately, then the program's own mappings.
    return heap.uordblks + heap.hblkhd + base::LargeBlockBytesHeld();
}

}  // namespace sim
