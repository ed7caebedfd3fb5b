// The gAMA mapping: identity for the sRGB-like 45454, the formula for other
// values, never applied to alpha, off on request or when gAMA is zero.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "png/png_decoder.h"
#include "png_builder.h"
#include "test_support.h"

namespace png_test {
namespace {

// A 256 x 1 picture of 8-bit gray-alpha: gray runs 0..255, alpha 255..0.
Bytes gray_alpha_ramp(const Bytes& gama) {
    Bytes rows{0};
    for (int v = 0; v < 256; ++v) {
        rows.push_back(static_cast<std::uint8_t>(v));
        rows.push_back(static_cast<std::uint8_t>(255 - v));
    }
    PngBuilder b;
    b.ihdr(256, 1, 8, 4);
    if (!gama.empty()) b.chunk("gAMA", gama);
    return b.idat_of_scanlines(rows).iend().bytes();
}

std::vector<int> grays(const png::Image& image) {
    std::vector<int> out;
    for (std::uint32_t x = 0; x < image.width; ++x) out.push_back(image.rgb.data()[3 * x]);
    return out;
}

int formula(int v, double file_gamma) {
    return static_cast<int>(std::lround(255.0 * std::pow(v / 255.0, 1.0 / (file_gamma / 100000.0 * 2.2))));
}

TEST(Gamma, Value45454LeavesEverySampleUnchanged) {
    for (std::uint32_t value : {45454u, 45455u}) {
        const auto image = png::decode(gray_alpha_ramp(be32(value)));
        ASSERT_TRUE(image.ok()) << image.error().message;
        for (int v = 0; v < 256; ++v) EXPECT_EQ(grays(image.value())[v], v) << "gAMA " << value;
    }
}

TEST(Gamma, Value100000FollowsTheFormulaAndSparesAlpha) {
    const auto image = png::decode(gray_alpha_ramp(be32(100000)));
    ASSERT_TRUE(image.ok()) << image.error().message;
    const std::vector<int> g = grays(image.value());
    // Worked by hand: 255 * (v / 255) ^ (1 / 2.2), rounded.
    EXPECT_EQ(g[0], 0);
    EXPECT_EQ(g[1], 21);
    EXPECT_EQ(g[64], 136);
    EXPECT_EQ(g[128], 186);
    EXPECT_EQ(g[255], 255);
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(g[v], formula(v, 100000)) << v;
        EXPECT_EQ(image->alpha.data()[v], 255 - v) << "alpha must not be mapped";
    }
}

TEST(Gamma, OtherValueFollowsTheFormula) {
    const auto image = png::decode(gray_alpha_ramp(be32(70000)));
    ASSERT_TRUE(image.ok()) << image.error().message;
    const std::vector<int> g = grays(image.value());
    for (int v = 0; v < 256; ++v) EXPECT_EQ(g[v], formula(v, 70000)) << v;
}

TEST(Gamma, NotAppliedWhenOffZeroOrOutOfPlace) {
    struct Case {
        const char* what;
        Bytes file;
        png::DecodeOptions options;
    };
    // gAMA after the image data comes too late to count.
    Bytes rows{0};
    for (int v = 0; v < 256; ++v) rows.insert(rows.end(), {std::uint8_t(v), 255});
    const Bytes late_gama =
        PngBuilder().ihdr(256, 1, 8, 4).idat_of_scanlines(rows).chunk("gAMA", be32(100000)).iend().bytes();
    const Case cases[] = {
        {"apply_gamma=false", gray_alpha_ramp(be32(100000)), png::DecodeOptions{.apply_gamma = false}},
        {"gAMA of zero", gray_alpha_ramp(be32(0)), {}},
        {"gAMA of wrong length", gray_alpha_ramp(Bytes{0, 1, 0x86, 0xA0, 0}), {}},
        {"gAMA after IDAT", late_gama, {}},
    };
    for (const Case& c : cases) {
        const auto image = png::decode(c.file, c.options);
        ASSERT_TRUE(image.ok()) << c.what << ": " << image.error().message;
        for (int v = 0; v < 256; ++v) ASSERT_EQ(grays(image.value())[v], v) << c.what;
    }
}

TEST(Gamma, PaletteEntriesAreMapped) {
    // Two-entry palette, pixels 0 and 1; tRNS gives entry 0 alpha 128, which stays.
    const Bytes file = PngBuilder()
                           .ihdr(2, 1, 8, 3)
                           .chunk("gAMA", be32(100000))
                           .chunk("PLTE", Bytes{64, 128, 1, 255, 0, 10})
                           .chunk("tRNS", Bytes{128})
                           .idat_of_scanlines(Bytes{0, 0, 1})
                           .iend()
                           .bytes();
    const auto image = png::decode(file);
    ASSERT_TRUE(image.ok()) << image.error().message;
    EXPECT_EQ(pixel_at(image.value(), 0, 0), (std::vector<int>{136, 186, 21, 128}));
    EXPECT_EQ(pixel_at(image.value(), 1, 0), (std::vector<int>{255, 0, formula(10, 100000), 255}));
}

TEST(Gamma, RgbRowsAreMappedOnceAndFilteredOnOriginalValues) {
    // 8-bit RGB: the second row is Up-filtered from the first, so it must be
    // rebuilt from the first row's values before mapping; with tRNS the key
    // is compared before mapping too.
    const Bytes rows = {0, 64, 128, 1, 0, 255, 10, /*Up*/ 2, 0, 0, 0, 0, 0, 0};
    const Bytes file = PngBuilder()
                           .ihdr(2, 2, 8, 2)
                           .chunk("gAMA", be32(100000))
                           .chunk("tRNS", be16s({64, 128, 1}))
                           .idat_of_scanlines(rows)
                           .iend()
                           .bytes();
    const auto image = png::decode(file);
    ASSERT_TRUE(image.ok()) << image.error().message;
    for (std::uint32_t y = 0; y < 2; ++y) {
        EXPECT_EQ(pixel_at(image.value(), 0, y), (std::vector<int>{136, 186, 21, 0})) << "row " << y;
        EXPECT_EQ(pixel_at(image.value(), 1, y), (std::vector<int>{0, 255, formula(10, 100000), 255})) << "row " << y;
    }
}

}  // namespace
}  // namespace png_test
