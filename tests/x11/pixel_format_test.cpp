/*
 * Checks how 0x00RRGGBB frame pixels map to an X visual described by its channel masks and bits
 * per pixel. Direct() holds for the layout equal to the frame's own, where Map() changes nothing.
 * For other layouts, Map() fits each channel to its mask's width and position.
 */
#include <gtest/gtest.h>

// (GoogleTest before the X headers: X.h defines None, which GoogleTest uses as a name.)
#include "ui/backends/x11/pixel_format.h"

namespace ui::x11 {
namespace {

TEST(PixelFormat, TheUsualTrueColorVisualTakesFramePixelsAsTheyAre) {
    const PixelFormat format({0xFF0000, 0x00FF00, 0x0000FF}, 32);
    EXPECT_TRUE(format.Direct());
    for (std::uint32_t rgb : {0x000000u, 0xFFFFFFu, 0x123456u, 0xFF0080u}) EXPECT_EQ(format.Map(rgb), rgb);
}

TEST(PixelFormat, OtherLayoutsAreNotDirect) {
    EXPECT_FALSE(PixelFormat({0xFF0000, 0x00FF00, 0x0000FF}, 24).Direct());  // packed 3-byte pixels
    EXPECT_FALSE(PixelFormat({0x0000FF, 0x00FF00, 0xFF0000}, 32).Direct());  // BGR
    EXPECT_FALSE(PixelFormat({0xF800, 0x07E0, 0x001F}, 16).Direct());
}

struct MapCase {
    std::uint32_t rgb;
    unsigned long pixel;
};

TEST(PixelFormat, Maps565KeepingTheHighBits) {
    const PixelFormat format({0xF800, 0x07E0, 0x001F}, 16);
    // Low bits are cut, not rounded: 0x80 gives 0x80 >> 3 = 0x10 in five bits and 0x80 >> 2 = 0x20
    // in six.
    const MapCase cases[] = {
        {0xFFFFFF, 0xFFFF}, {0x000000, 0x0000}, {0xFF0000, 0xF800},
        {0x00FF00, 0x07E0}, {0x0000FF, 0x001F}, {0x808080, (0x10u << 11) | (0x20u << 5) | 0x10u},
        {0x070307, 0x0000},  // below one step of each channel
    };
    for (const MapCase& c : cases) EXPECT_EQ(format.Map(c.rgb), c.pixel) << std::hex << c.rgb;
}

TEST(PixelFormat, Maps101010RepeatingTheHighBitsBelow) {
    const PixelFormat format({0x3FF00000, 0x000FFC00, 0x000003FF}, 32);
    // Widening 8 bits to 10 gives (v << 2) | (v >> 6), so 0xFF reaches 0x3FC | 3 = 0x3FF, full
    // intensity.
    const MapCase cases[] = {
        {0xFFFFFF, 0x3FFFFFFF},    {0x000000, 0},
        {0x800000, 0x202ul << 20},  // 0x80 -> 10 0000 0010
        {0x0000FF, 0x3FF},         {0x00FF00, 0x3FFul << 10},
    };
    for (const MapCase& c : cases) EXPECT_EQ(format.Map(c.rgb), c.pixel) << std::hex << c.rgb;
}

TEST(PixelFormat, MapsSwappedChannels) {
    const PixelFormat format({0x0000FF, 0x00FF00, 0xFF0000}, 32);
    EXPECT_EQ(format.Map(0x112233), 0x332211u);
}

}  // namespace
}  // namespace ui::x11
