// What the processor running us can do, asked once.
#pragma once

namespace png {

// True when the processor has SSE2. Always true on x86-64; asked of the CPU
// (CPUID) on 32-bit x86; false elsewhere.
bool cpu_has_sse2();

}  // namespace png
