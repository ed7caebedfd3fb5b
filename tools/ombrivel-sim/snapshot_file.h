// Writes frames of the virtual screen as PNG files, and the contact sheet.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "ui/bitmap.h"

namespace sim {

base::Result<void> WritePng(const std::string& path, const ui::Bitmap& frame);

// Lays frames out in a grid, each scaled (nearest pixel) to `cell_width`
// wide, with a dark gap between them.
ui::Bitmap ContactSheet(const std::vector<ui::Bitmap>& frames, int columns, int cell_width);

}  // namespace sim
