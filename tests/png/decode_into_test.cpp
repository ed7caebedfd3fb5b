// decode_into(): one Image decoded into again and again gives the same
// pictures as fresh decodes, keeps its memory when it is large enough, and
// is left empty by a file that fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "png/png_decoder.h"
#include "png_builder.h"
#include "png_matrix.h"
#include "test_support.h"

namespace png_test {
namespace {

Bytes matrix_file(std::uint32_t w, std::uint32_t h, int depth, int color, bool interlaced) {
    return write_matrix_png(matrix_picture(w, h, depth, color, interlaced));
}

// A 32 x 32 truecolour picture with a transparency key.
Bytes keyed_rgb() {
    MatrixPicture p = matrix_picture(32, 32, 8, 2, false);
    p.color_key = true;
    return write_matrix_png(p);
}

// A 40 x 30 RGB picture whose rows use every filter type in turn.
Bytes filtered_rgb() {
    Bytes scanlines;
    for (std::uint32_t y = 0; y < 30; ++y) {
        scanlines.push_back(static_cast<std::uint8_t>(y % 5));
        for (std::uint32_t x = 0; x < 40 * 3; ++x) scanlines.push_back(static_cast<std::uint8_t>(x * 7 + y * 13));
    }
    return simple_png(40, 30, 8, 2, scanlines);
}

void expect_same_picture(const png::Image& got, const png::Image& want, const std::string& what) {
    EXPECT_EQ(got.width, want.width) << what;
    EXPECT_EQ(got.height, want.height) << what;
    EXPECT_EQ(std::vector<std::uint8_t>(got.rgb.span().begin(), got.rgb.span().end()),
              std::vector<std::uint8_t>(want.rgb.span().begin(), want.rgb.span().end()))
        << what;
    EXPECT_EQ(got.has_alpha(), want.has_alpha()) << what;
    EXPECT_EQ(std::vector<std::uint8_t>(got.alpha.span().begin(), got.alpha.span().end()),
              std::vector<std::uint8_t>(want.alpha.span().begin(), want.alpha.span().end()))
        << what;
}

TEST(DecodeInto, OneImageDecodedIntoAgainMatchesFreshDecodes) {
    // Large then small, alpha then none, interlaced, and back: stale bytes
    // or a stale alpha plane from an earlier picture would show here.
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"filtered_rgb", filtered_rgb()},
        {"rgba8", matrix_file(32, 32, 8, 6, false)},
        {"rgb8", matrix_file(32, 32, 8, 2, false)},
        {"gray1 interlaced", matrix_file(32, 32, 1, 0, true)},
        {"palette4", matrix_file(32, 32, 4, 3, false)},
        {"rgb8 keyed", keyed_rgb()},
        {"filtered_rgb", filtered_rgb()},
    };
    png::Image image;
    for (const auto& [name, file] : files) {
        const auto fresh = png::decode(file);
        ASSERT_TRUE(fresh.ok()) << name << ": " << fresh.error().message;
        const auto into = png::decode_into(file, image);
        ASSERT_TRUE(into.ok()) << name << ": " << into.error().message;
        expect_same_picture(image, fresh.value(), name);
    }
}

TEST(DecodeInto, KeepsItsMemoryForPicturesThatFit) {
    png::Image image;
    ASSERT_TRUE(png::decode_into(filtered_rgb(), image).ok());
    const std::uint8_t* memory = image.rgb.data();
    ASSERT_TRUE(png::decode_into(filtered_rgb(), image).ok());
    EXPECT_EQ(image.rgb.data(), memory);
    ASSERT_TRUE(png::decode_into(matrix_file(32, 32, 8, 2, false), image).ok());  // 32 x 32, smaller
    EXPECT_EQ(image.rgb.data(), memory);
    EXPECT_EQ(image.rgb.size(), 32u * 32u * 3u);
}

TEST(DecodeInto, AFailedDecodeLeavesTheImageEmpty) {
    png::Image image;
    ASSERT_TRUE(png::decode_into(matrix_file(32, 32, 8, 6, false), image).ok());
    Bytes damaged = filtered_rgb();
    damaged[damaged.size() - 20] ^= 0xFF;  // inside the image data: its CRC no longer matches
    const auto failed = png::decode_into(damaged, image);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(image.width, 0u);
    EXPECT_EQ(image.height, 0u);
    EXPECT_TRUE(image.rgb.empty());
    EXPECT_FALSE(image.has_alpha());
}

}  // namespace
}  // namespace png_test
