// The idle source of this session, chosen at start in this order:
//   1. the Wayland compositor WAYLAND_DISPLAY names (wayland_idle.h);
//   2. GNOME's or Cinnamon's idle monitor on the session bus
//      (mutter_idle.h), on Wayland (mutter offers neither Wayland
//      protocol) and on X11 alike;
//   3. the X server DISPLAY names (x11_idle.h).
// When none of them will do, the error says what was looked for and why
// each failed, in one line.
#pragma once

#include <memory>

#include "base/result.h"
#include "idle/bus.h"
#include "idle/idle_source.h"

namespace idle {

// `session_bus` may be null (no session bus).
base::Result<std::unique_ptr<IdleSource>> ChooseIdleSource(Bus* session_bus, ui::posix::TerminationSignals* signals);

}  // namespace idle
