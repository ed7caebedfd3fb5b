// The freedesktop power management inhibitor, as Xfce's power manager
// serves it (and takes org.freedesktop.ScreenSaver's Inhibit calls into):
// org.freedesktop.PowerManagement.Inhibit HasInhibit, asked again at each
// HasInhibitChanged.
#pragma once

#include <memory>

#include "idle/bus.h"
#include "idle/inhibitor.h"

namespace idle {

std::unique_ptr<Inhibitor> PowerManagementInhibitor(Bus& session_bus, InhibitorChanged changed);

}  // namespace idle
