// KDE Plasma's power manager, PowerDevil, to which Plasma's
// org.freedesktop.ScreenSaver hands its Inhibit calls: its policy agent's
// HasInhibition for the screen's settings and the session's interruption
// (5, as Plasma's screen locker asks), asked again at each
// InhibitionsChanged.
#pragma once

#include <memory>

#include "idle/bus.h"
#include "idle/inhibitor.h"

namespace idle {

std::unique_ptr<Inhibitor> PowerDevilInhibitor(Bus& session_bus, InhibitorChanged changed);

}  // namespace idle
