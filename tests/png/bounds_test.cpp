// The documented size bound: pictures up to it are taken, pictures over it
// are refused from the header alone, with "image too large".
#include <gtest/gtest.h>

#include <string>

#include "png/png_decoder.h"
#include "png_builder.h"

namespace png_test {
namespace {

struct BoundCase {
    const char* what;
    std::uint32_t width, height;
    std::uint8_t depth, color_type;
    const char* error;  // expected part of the message; nullptr: within the bound
};

// Header plus a complete but far too short zlib stream: a picture within the
// bound gets as far as inflating and then fails for lack of data.
Bytes header_only_png(const BoundCase& c) {
    const Bytes ten_zeros(10, 0);
    return PngBuilder().ihdr(c.width, c.height, c.depth, c.color_type).idat_of_scanlines(ten_zeros).iend().bytes();
}

// Names the case in test output instead of dumping its bytes.
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.what; }

class SizeBound : public testing::TestWithParam<BoundCase> {};

TEST_P(SizeBound, AcceptsUpToTheBoundAndRefusesBeyond) {
    const BoundCase& c = GetParam();
    const auto image = png::decode(header_only_png(c));
    ASSERT_FALSE(image.ok());
    const std::string& message = image.error().message;
    if (c.error) {
        EXPECT_NE(message.find(c.error), std::string::npos) << message;
    } else {
        EXPECT_EQ(message, "image data ends early");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeBound,
                         testing::Values(BoundCase{"widest", 32768, 1, 8, 0, nullptr},
                                         BoundCase{"tallest", 1, 32768, 8, 2, nullptr},
                                         BoundCase{"most_pixels", 8192, 8192, 8, 2, nullptr},
                                         BoundCase{"largest_16bit_rgba", 4096, 8191, 16, 6, nullptr},
                                         BoundCase{"too_wide", 32769, 1, 8, 0, "image too large"},
                                         BoundCase{"too_tall", 1, 32769, 8, 0, "image too large"},
                                         BoundCase{"too_many_pixels", 8192, 8193, 1, 0, "image too large"},
                                         BoundCase{"too_many_scanline_bytes", 4096, 8192, 16, 6, "image too large"},
                                         BoundCase{"width_zero", 0, 1, 8, 0, "IHDR: width is zero"},
                                         BoundCase{"height_zero", 1, 0, 8, 0, "IHDR: height is zero"},
                                         BoundCase{"width_above_31_bits", 0x80000000u, 1, 8, 0, "out of range"},
                                         BoundCase{"both_huge", 0x7FFFFFFFu, 0x7FFFFFFFu, 16, 6, "image too large"}),
                         [](const testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.what); });

TEST(SizeBound, DecodesAPictureAtTheWidthLimit) {
    Bytes rows(1 + 32768, 0);
    rows[1] = 200;
    const auto image = png::decode(simple_png(32768, 1, 8, 0, rows));
    ASSERT_TRUE(image.ok()) << image.error().message;
    EXPECT_EQ(image->width, 32768u);
    EXPECT_EQ(image->rgb.size(), 32768u * 3);
    EXPECT_EQ(image->rgb.data()[0], 200);
    EXPECT_EQ(image->rgb.data()[3], 0);
}

}  // namespace
}  // namespace png_test
