/*
 * Settles the SSE2 question at compile time, except on 32-bit x86, where the first call asks CPUID
 * and later ones reuse the answer.
 */
#include "png/cpu_features.h"

#if defined(__i386__)
#include <cpuid.h>
#endif

namespace png {

bool cpu_has_sse2() {
#if defined(__x86_64__)
    return true;
#elif defined(__i386__)
    static const bool has = [] {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & bit_SSE2) != 0;
    }();
    return has;
#else
    return false;
#endif
}

}  // namespace png
