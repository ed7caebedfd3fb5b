/*
 * Tests picgen::encode_png mostly by a round trip: a synthetic picture is encoded, read back with
 * picgen_test::decode, and its pixels, header fields, chunks and row filters are compared with
 * what went in. One parameterised suite varies shape, layout and IDAT limit, another feeds input
 * that must be refused, and single tests cover gamma, filter choice and compression. Both calls
 * return a result that holds a value or an error, so ok() is asserted before the value is used.
 */
#include "png_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "noise.h"
#include "png_reader.h"

namespace {

using picgen::PixelLayout;
using picgen::PngOptions;
using picgen::RasterImage;

// Pixels that exercise every filter: a smooth ramp (Sub/Up/Average win),
// a noisy band (None/Paeth win) and a vertical edge.
RasterImage mixed_image(std::uint32_t width, std::uint32_t height, PixelLayout layout) {
    RasterImage image{width, height, layout, {}};
    const std::size_t bpp = picgen::bytes_per_pixel(layout);
    // Widening width first keeps the product from wrapping in 32 bits.
    image.pixels.resize(std::size_t{width} * height * bpp);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            for (std::size_t c = 0; c < bpp; ++c) {
                std::uint8_t v = 0;
                // Every fourth row is noise, starting with row 0, so noisy and smooth rows
                // alternate down the whole picture.
                if (y % 4 == 0) {
                    // Rows are spaced four apart in the hash's second coordinate, leaving each
                    // channel its own value: row 4, channel 2 uses 18, and row 8 starts at 32.
                    v = static_cast<std::uint8_t>(picgen::hash_cell(x, y * 4 + c, 7) & 0xff);
                } else if (x < width / 2) {
                    // The cast wraps modulo 256: x 47, y 63, c 2 gives 141 + 126 + 80 = 347,
                    // stored as 91.
                    v = static_cast<std::uint8_t>(x * 3 + y * 2 + c * 40);
                } else {
                    // No x here, so right of the edge a pixel equals its left neighbour, while the
                    // jump at width / 2 breaks the ramp.
                    v = static_cast<std::uint8_t>(200 - y + c);
                }
                // Rows are packed without padding and channels interleaved. In a 97-wide RGB
                // image, x 2, y 1, c 1 lands at (97 + 2) * 3 + 1 = 298.
                image.pixels[(std::size_t{y} * width + x) * bpp + c] = v;
            }
        }
    }
    return image;
}

std::vector<std::string> chunk_types(const picgen_test::DecodedPng& png) {
    std::vector<std::string> types;
    for (const auto& c : png.chunks) types.push_back(c.type);
    return types;
}

// The name becomes part of the test's name, so it must be unique in the suite and use only
// letters, digits and underscores.
struct RoundTripCase {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    PixelLayout layout;
    std::size_t max_idat_bytes;
};

class PngRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PngRoundTrip, DecodesToTheSamePixelsWithValidChunks) {
    const RoundTripCase& tc = GetParam();
    const RasterImage image = mixed_image(tc.width, tc.height, tc.layout);
    PngOptions options;
    options.max_idat_bytes = tc.max_idat_bytes;
    auto encoded = picgen::encode_png(image, options);
    ASSERT_TRUE(encoded.ok()) << encoded.error().message;

    auto decoded = picgen_test::decode(encoded.value());
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ(decoded->width, tc.width);
    EXPECT_EQ(decoded->height, tc.height);
    EXPECT_EQ(decoded->bit_depth, 8);
    // PNG colour type 2 is RGB, 6 is RGB with alpha.
    EXPECT_EQ(decoded->color_type, tc.layout == PixelLayout::Rgb8 ? 2 : 6);
    EXPECT_EQ(decoded->interlace, 0);
    EXPECT_EQ(decoded->pixels, image.pixels);

    const auto types = chunk_types(decoded.value());
    EXPECT_EQ(types.back(), "IEND");
    EXPECT_TRUE(decoded->chunks.back().data.empty());
    for (const auto& c : decoded->chunks) {
        if (c.type == "IDAT") { EXPECT_LE(c.data.size(), tc.max_idat_bytes); }
    }
}

// One-pixel, one-column and one-row images lack left or upper neighbours for the filters to
// predict from. The 7-byte limit makes the compressed stream of 61 * 40 * 3 = 7320 pixel bytes
// span many IDATs, which must still join into one.
INSTANTIATE_TEST_SUITE_P(Shapes, PngRoundTrip,
                         ::testing::Values(RoundTripCase{"OnePixelRgb", 1, 1, PixelLayout::Rgb8, 1u << 20},
                                           RoundTripCase{"OnePixelRgba", 1, 1, PixelLayout::Rgba8, 1u << 20},
                                           RoundTripCase{"OneColumn", 1, 37, PixelLayout::Rgb8, 1u << 20},
                                           RoundTripCase{"OneRow", 53, 1, PixelLayout::Rgba8, 1u << 20},
                                           RoundTripCase{"MixedRgb", 97, 64, PixelLayout::Rgb8, 1u << 20},
                                           RoundTripCase{"MixedRgba", 64, 45, PixelLayout::Rgba8, 1u << 20},
                                           RoundTripCase{"SplitIntoTinyIdats", 61, 40, PixelLayout::Rgb8, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngEncoder, WritesGammaBetweenHeaderAndData) {
    PngOptions options;
    // gAMA stores gamma times 100000, so this is 0.45454, about 1/2.2.
    options.gamma = 45454;
    auto encoded = picgen::encode_png(mixed_image(8, 8, PixelLayout::Rgb8), options);
    ASSERT_TRUE(encoded.ok());
    auto decoded = picgen_test::decode(encoded.value());
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    const auto types = chunk_types(decoded.value());
    // Must be an ASSERT: the indexing below needs these entries to exist.
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(types[0], "IHDR");
    EXPECT_EQ(types[1], "gAMA");
    EXPECT_EQ(types[2], "IDAT");
    // Big-endian 32-bit value: 0xb1 * 256 + 0x8e = 45312 + 142 = 45454.
    EXPECT_EQ(decoded->chunks[1].data, (std::vector<std::uint8_t>{0x00, 0x00, 0xb1, 0x8e}));
}

TEST(PngEncoder, WritesNoGammaOrTransparencyChunkUnlessAsked) {
    auto encoded = picgen::encode_png(mixed_image(8, 8, PixelLayout::Rgba8), PngOptions{});
    ASSERT_TRUE(encoded.ok());
    auto decoded = picgen_test::decode(encoded.value());
    ASSERT_TRUE(decoded.ok());
    const auto types = chunk_types(decoded.value());
    const std::set<std::string> kinds(types.begin(), types.end());
    // A set ignores order and repeats, so the number of IDATs doesn't matter here.
    EXPECT_EQ(kinds, (std::set<std::string>{"IHDR", "IDAT", "IEND"}));
}

TEST(PngEncoder, ChoosesDifferentFiltersForDifferentRows) {
    auto encoded = picgen::encode_png(mixed_image(96, 32, PixelLayout::Rgb8), PngOptions{});
    ASSERT_TRUE(encoded.ok());
    auto decoded = picgen_test::decode(encoded.value());
    ASSERT_TRUE(decoded.ok());
    const std::set<std::uint8_t> used(decoded->filter_types.begin(), decoded->filter_types.end());
    // A single fixed filter for all rows would leave one entry.
    EXPECT_GE(used.size(), 2u);
}

TEST(PngEncoder, CompressesASmoothGradientWell) {
    RasterImage ramp{256, 256, PixelLayout::Rgb8, std::vector<std::uint8_t>(256 * 256 * 3)};
    // i / 3 is the pixel's index, so its three channels are equal, and at 256 wide the value is
    // the column: byte 770 is pixel 256, value 0, at the start of row 1.
    for (std::size_t i = 0; i < ramp.pixels.size(); ++i) ramp.pixels[i] = static_cast<std::uint8_t>((i / 3) % 256);
    auto encoded = picgen::encode_png(ramp, PngOptions{});
    ASSERT_TRUE(encoded.ok());
    // Filtering turns a ramp into runs of one value; 196 KiB of pixels should shrink a hundredfold.
    EXPECT_LT(encoded->size(), ramp.pixels.size() / 100);
}

struct BadInputCase {
    const char* name;
    RasterImage image;
    PngOptions options;
};

class PngEncoderRejects : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(PngEncoderRejects, WithAnError) {
    auto encoded = picgen::encode_png(GetParam().image, GetParam().options);
    ASSERT_FALSE(encoded.ok());
    // Only the presence of a message is checked, so its wording can change freely.
    EXPECT_FALSE(encoded.error().message.empty());
}

// Starts from the defaults, so the limit is the only option a case changes; level() does the same
// for compression.
PngOptions idat_limit(std::size_t bytes) {
    PngOptions o;
    o.max_idat_bytes = bytes;
    return o;
}

PngOptions level(int compression) {
    PngOptions o;
    o.compression_level = compression;
    return o;
}

// Sizes sit just past their bounds: 0x80000000 is one above PNG's largest width, 2x2 RGBA needs 16
// bytes and gets 15, 2x2 RGB needs 12 and gets 13. The last two cases carry a correct 3-byte
// buffer, leaving the option as the sole reason to refuse.
INSTANTIATE_TEST_SUITE_P(
    BadInput, PngEncoderRejects,
    ::testing::Values(
        BadInputCase{"ZeroWidth", {0, 4, PixelLayout::Rgb8, {}}, {}},
        BadInputCase{"ZeroHeight", {4, 0, PixelLayout::Rgb8, {}}, {}},
        BadInputCase{"TooWideForTheFormat", {0x80000000u, 1, PixelLayout::Rgb8, {}}, {}},
        BadInputCase{"BufferTooShort", {2, 2, PixelLayout::Rgba8, std::vector<std::uint8_t>(15)}, {}},
        BadInputCase{"BufferTooLong", {2, 2, PixelLayout::Rgb8, std::vector<std::uint8_t>(13)}, {}},
        BadInputCase{"EmptyIdatLimit", {1, 1, PixelLayout::Rgb8, std::vector<std::uint8_t>(3)}, idat_limit(0)},
        BadInputCase{"CompressionLevelTooHigh", {1, 1, PixelLayout::Rgb8, std::vector<std::uint8_t>(3)}, level(10)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
