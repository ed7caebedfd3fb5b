// The system colours of the framework's colour table (0x00BBGGRR), at the
// values of a stock desktop, for the platforms that have no such table
// (X11, Wayland, the headless screen).
#pragma once

#include "ui/types.h"

namespace ui::common {

TColor DefaultSystemColor(int index);

}  // namespace ui::common
