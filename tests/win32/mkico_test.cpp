// The icon file maker: one PNG image, its header read from the PNG, the
// PNG itself copied byte for byte.
#include <gtest/gtest.h>

#include "tools/mkico/icon_file.h"

namespace {

// The start of a PNG file: signature and image header (CRC not checked by
// mkico), then a few bytes standing for the rest of the file.
std::vector<std::uint8_t> PngStart(std::uint32_t width, std::uint32_t height, int depth = 8, int color_type = 6) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (const std::uint32_t side : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(side >> shift));
    png.insert(png.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(color_type), 0, 0, 0});
    png.insert(png.end(), {0xDE, 0xAD, 0xBE, 0xEF, 'I', 'E', 'N', 'D', 1, 2, 3});
    return png;
}

std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

TEST(Mkico, IconFileIsHeaderOneEntryAndThePngItself) {
    const auto png = PngStart(256, 256);
    auto icon = mkico::IconFromPng(png);
    ASSERT_TRUE(icon.ok()) << icon.error().message;
    ASSERT_EQ(icon->size(), 22 + png.size());
    EXPECT_EQ(Little(*icon, 0, 2), 0u);    // reserved
    EXPECT_EQ(Little(*icon, 2, 2), 1u);    // an icon
    EXPECT_EQ(Little(*icon, 4, 2), 1u);    // one image
    EXPECT_EQ((*icon)[6], 0);              // 256 wide, written 0
    EXPECT_EQ((*icon)[7], 0);              // 256 high
    EXPECT_EQ((*icon)[8], 0);              // no palette
    EXPECT_EQ((*icon)[9], 0);              // reserved
    EXPECT_EQ(Little(*icon, 10, 2), 1u);   // planes
    EXPECT_EQ(Little(*icon, 12, 2), 32u);  // bits per pixel
    EXPECT_EQ(Little(*icon, 14, 4), png.size());
    EXPECT_EQ(Little(*icon, 18, 4), 22u);  // the image follows at once
    EXPECT_TRUE(std::equal(png.begin(), png.end(), icon->begin() + 22));
}

TEST(Mkico, SmallerSidesAreWrittenAsThemselves) {
    auto icon = mkico::IconFromPng(PngStart(48, 1));
    ASSERT_TRUE(icon.ok());
    EXPECT_EQ((*icon)[6], 48);
    EXPECT_EQ((*icon)[7], 1);
}

TEST(Mkico, RefusesWhatIsNoUsableIconImage) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> png;
    };
    auto not_png = PngStart(256, 256);
    not_png[1] = 'J';
    auto no_header = PngStart(256, 256);
    no_header[12] = 'X';
    auto short_file = PngStart(256, 256);
    short_file.resize(20);
    const Case cases[] = {
        {"not a PNG", not_png},
        {"no image header", no_header},
        {"cut short", short_file},
        {"empty", {}},
        {"zero wide", PngStart(0, 16)},
        {"257 wide", PngStart(257, 256)},
        {"300 high", PngStart(16, 300)},
        {"RGB", PngStart(256, 256, 8, 2)},
        {"16-bit RGBA", PngStart(256, 256, 16, 6)},
        {"palette", PngStart(256, 256, 8, 3)},
    };
    for (const Case& c : cases) EXPECT_FALSE(mkico::IconFromPng(c.png).ok()) << c.what;
}

}  // namespace
