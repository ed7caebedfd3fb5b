// The system colours of the framework's colour table (0x00BBGGRR), at the
// values of a stock desktop. X has no such table, so these are fixed.
#pragma once

#include "ui/types.h"

namespace ui::x11 {

TColor DefaultSystemColor(int index);

}  // namespace ui::x11
