// The monotonic millisecond clock every Unix backend runs its timers on.
#pragma once

#include "ui/types.h"

namespace ui::posix {

// Milliseconds of CLOCK_MONOTONIC: never runs backwards, ignores changes
// of the wall-clock time.
TimeMs MonotonicNow();

}  // namespace ui::posix
