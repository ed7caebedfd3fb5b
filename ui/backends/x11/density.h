// The screen's density in dots per inch, as desktop programs on X read it:
//  1. the Xft.dpi resource (what desktop settings write into the
//     server's resource database), rounded to the nearest integer;
//  2. else the screen's width in pixels against its width in millimetres;
//  3. else 96.
#pragma once

#include "ui/backends/x11/xlib.h"

#include <optional>
#include <string_view>

namespace ui::x11 {

constexpr int kFallbackDpi = 96;

// Xft.dpi from resource text in the X resource format ("Xft.dpi:\t144\n...").
std::optional<int> DpiFromResources(std::string_view resources);
// Dots per inch of `pixels` across `millimetres`; nothing when the size is unknown.
std::optional<int> DpiFromScreenSize(int pixels, int millimetres);

// The three steps above, for `screen` of `display`.
int ScreenDpi(Display* display, int screen);

}  // namespace ui::x11
