/*
 * Scales the monotonic clock to whole milliseconds: 2 s and 5,900,000 ns give 2005.
 */
#include "ui/backends/posix/clock.h"

#include <ctime>

namespace ui::posix {

TimeMs MonotonicNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<TimeMs>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace ui::posix
