// How a 0x00RRGGBB frame pixel becomes a pixel value of the screen's
// visual. On the usual 24-bit TrueColor visual (red 0xFF0000, green
// 0x00FF00, blue 0x0000FF in 32-bit pixels) the two are the same and
// frames go to the server as they are; other TrueColor visuals (16-bit
// 5-6-5, 30-bit 10-10-10, ...) get each channel scaled into its mask.
#pragma once

#include <cstdint>

namespace ui::x11 {

struct ChannelMasks {
    unsigned long red = 0, green = 0, blue = 0;
};

class PixelFormat {
public:
    PixelFormat(ChannelMasks masks, int bits_per_pixel);

    // Frame pixels can be copied as they are.
    bool Direct() const { return direct_; }
    unsigned long Map(std::uint32_t rgb) const;

private:
    struct Channel {
        int shift = 0;  // lowest bit of the mask
        int width = 0;  // bits in the mask
    };
    static Channel ChannelOf(unsigned long mask);
    static unsigned long Place(std::uint32_t value8, Channel channel);

    Channel red_, green_, blue_;
    bool direct_;
};

}  // namespace ui::x11
