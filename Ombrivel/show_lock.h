// One show at a time on a display. An idle tool starts the show again at
// its next timeout when input that does not end the show (Tab, a move
// inside the zone) has reset its timer; the second show sees the lock of
// the first and ends at once (runtime_lock.h: the kernel lets it go with
// the process; without XDG_RUNTIME_DIR the show runs unlocked).
//
// The lock is taken for the display the show opened, once its window
// system answered and before it takes the screen, and is named by what
// the display's name means, however it is spelled: an X display by its
// number on this machine (":77", ":77.0", "unix:77" and "localhost:77"
// are one display), a remote one by its host and number; a Wayland
// compositor by its socket (WAYLAND_DISPLAY, as a name in XDG_RUNTIME_DIR
// or as a path to it).
#pragma once

#include <optional>
#include <string>

#include "Ombrivel/runtime_lock.h"

namespace ombrivel {

// The show's lock for `display` (a key of the functions below) in
// `runtime_dir`: ombrivel-show-DISPLAY.lock.
RuntimeLock TakeShowLock(const std::optional<std::string>& runtime_dir, const std::string& display);

// The key of the X display `x_display` (DISPLAY): "x11-77" for display 77
// of this machine, "x11-HOST-77" for one of another host; `this_host` is
// this machine's name (gethostname), which counts as this machine.
std::string X11DisplayKey(const std::optional<std::string>& x_display, const std::string& this_host);
// The key of the Wayland compositor `wayland_display` names (libwayland's
// "wayland-0" when unset): its socket's name when the socket is in
// `runtime_dir`, else its path.
std::string WaylandDisplayKey(const std::optional<std::string>& wayland_display,
                              const std::optional<std::string>& runtime_dir);

// This machine's name, as the X11 keys compare it.
std::string ThisHost();

}  // namespace ombrivel
