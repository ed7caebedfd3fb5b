#include "ui/backends/x11/pixel_format.h"

#include <algorithm>
#include <bit>

namespace ui::x11 {

PixelFormat::PixelFormat(ChannelMasks masks, int bits_per_pixel)
    : red_(ChannelOf(masks.red)),
      green_(ChannelOf(masks.green)),
      blue_(ChannelOf(masks.blue)),
      direct_(bits_per_pixel == 32 && masks.red == 0xFF0000 && masks.green == 0x00FF00 && masks.blue == 0x0000FF) {}

PixelFormat::Channel PixelFormat::ChannelOf(unsigned long mask) {
    if (mask == 0) return {};
    return {std::countr_zero(mask), std::popcount(mask)};
}

// An 8-bit channel value into a channel of `channel.width` bits: wider
// channels repeat the high bits into the low ones (0xFF stays all ones),
// narrower ones keep the high bits.
unsigned long PixelFormat::Place(std::uint32_t value8, Channel channel) {
    if (channel.width == 0) return 0;
    unsigned long value = 0;
    if (channel.width <= 8) {
        value = value8 >> (8 - channel.width);
    } else {
        int filled = 0;
        while (filled < channel.width) {
            const int take = std::min(8, channel.width - filled);
            value = (value << take) | (value8 >> (8 - take));
            filled += take;
        }
    }
    return value << channel.shift;
}

unsigned long PixelFormat::Map(std::uint32_t rgb) const {
    if (direct_) return rgb & 0xFFFFFF;
    return Place((rgb >> 16) & 0xFF, red_) | Place((rgb >> 8) & 0xFF, green_) | Place(rgb & 0xFF, blue_);
}

}  // namespace ui::x11
