// The memory the program holds right now, counted by what it asked for: the
// heap's blocks in use and the large blocks it mapped (base/large_block.h).
// Unlike the resident size, it does not move with how the kernel backs the
// memory (huge pages or not), so two readings in one run compare exactly.
#pragma once

#include <cstddef>

namespace sim {

std::size_t HeldBytes();

}  // namespace sim
