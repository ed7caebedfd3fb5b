// GNOME's session manager, and those that keep its interface (Cinnamon's
// and MATE's): org.gnome.SessionManager IsInhibited(8), the idle flag,
// asked again at each InhibitorAdded and InhibitorRemoved. Applications
// inhibit through it directly or through the desktop portal, and the
// desktop's org.freedesktop.ScreenSaver hands its Inhibit calls on to it.
#pragma once

#include <memory>

#include "idle/bus.h"
#include "idle/inhibitor.h"

namespace idle {

std::unique_ptr<Inhibitor> GnomeSessionInhibitor(Bus& session_bus, InhibitorChanged changed);

}  // namespace idle
