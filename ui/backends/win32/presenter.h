// Puts part of a composed frame into a window's client area.
#pragma once

#include <windows.h>

#include "ui/bitmap.h"
#include "ui/geometry.h"

namespace ui::win32 {

// Copies `area` (clipped to the frame) of `frame` to the same place of the
// client area of `window`. Nothing happens for a window that is gone.
void PresentFrame(HWND window, const Bitmap& frame, const Rect& area);

// The header of a 32-bit top-down DIB `width` pixels wide and `rows` high:
// exactly the layout of Bitmap rows (bytes B, G, R, X), so no copy is needed.
BITMAPINFOHEADER TopDownDibHeader(int width, int rows);

}  // namespace ui::win32
