// The packed form of a layout, as it travels inside the executable.
//
//   "OMBL" version(1)  item-count(u16)
//   per item: kind(u8) name(str8) then tagged properties up to tag 0:
//     1 class     str8          7 font       str8 name, i32 height
//     2 bounds    4 x i32       8 mode       u8 (0 natural, 1 center, 2 stretch)
//     3 visible   u8            9 interval   i32
//     4 border    u8 (1 none)  10 enabled    u8
//     5 caption   str16        11 picture    u32 length, then the byte 9,
//     6 color     u32                        "TPngImage" and the PNG file
//    12 event     str8 event name, str8 handler name
// Integers are little-endian; str8/str16 are a u8/u16 length and the bytes.
//
// The reader checks every length against the bytes that remain, so a damaged
// resource is an error value, never a read past its end. Pictures are not
// decoded here: the item points at their bytes inside the resource.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/result.h"
#include "layout/layout.h"

namespace layout {

base::Result<Layout> read_binary(std::span<const std::uint8_t> resource);

// Packs a layout. Each picture must already be in `item.picture` (stored
// form: length byte, class name, PNG).
base::Result<std::vector<std::uint8_t>> write_binary(const Layout& layout);

}  // namespace layout
