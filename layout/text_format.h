// The hand-written text form of a layout.
//
//   # comment
//   window Form5: TForm5        an item: kind, name (and class for the window)
//     bounds 0 0 868 590        left top width height, pixels at 96 dpi
//                               (width, height 0..8192; left, top within 16384)
//     caption "Form5"           strings in double quotes
//     color btnface             btnface, white, or rgb(R,G,B)
//     visible false
//     font "Tahoma" -11
//     on Create FormCreate      event binding: event name, handler name
//   picture Image1
//     picture ../resources/slide1.png   relative to the layout file
//     mode natural              natural, center or stretch
//   timer Timer1
//     interval 80000
//
// Properties are indented under their item; items follow in creation order.
#pragma once

#include <string_view>

#include "base/result.h"
#include "layout/layout.h"

namespace layout {

base::Result<Layout> parse_text(std::string_view text);

}  // namespace layout
