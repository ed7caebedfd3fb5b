// One show at a time on a display. An idle tool starts the show again at
// its next timeout when input that does not end the show (Tab, a move
// inside the zone) has reset its timer; the second show sees the lock of
// the first and ends at once (runtime_lock.h: the kernel lets it go with
// the process; without XDG_RUNTIME_DIR the show runs unlocked).
#pragma once

#include <optional>
#include <string>

#include "Ombrivel/runtime_lock.h"

namespace ombrivel {

// The show's lock for `display` (see DisplayKey) in `runtime_dir`:
// ombrivel-show-DISPLAY.lock.
RuntimeLock TakeShowLock(const std::optional<std::string>& runtime_dir, const std::string& display);

// The display a show runs on, as a name for its lock: the Wayland
// compositor's socket (WAYLAND_DISPLAY, libwayland's "wayland-0" when
// unset) when Wayland is tried first, the X display (DISPLAY) otherwise.
std::string DisplayKey(bool wayland_first, const std::optional<std::string>& wayland_display,
                       const std::optional<std::string>& x_display);

}  // namespace ombrivel
