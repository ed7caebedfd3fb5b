// How each pixel format becomes 8-bit RGBA: bit replication, high bytes,
// palette lookups and the tRNS rules, checked pixel by pixel on tiny files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "png/png_decoder.h"
#include "png_builder.h"
#include "test_support.h"

namespace png_test {
namespace {

using Pixels = std::vector<std::vector<int>>;  // RGBA per pixel, row by row

struct FormatCase {
    const char* name;
    Bytes file;
    // True when the colour type has an alpha channel or a tRNS chunk is accepted; an ignored tRNS
    // leaves it false.
    bool has_alpha;
    Pixels expected;
};

// The chunks go between IHDR and IDAT in the order given, which is how a case puts tRNS before
// PLTE. Each row in `rows` must begin with its filter byte, and for an interlaced file the rows
// come pass by pass.
Bytes png_with(std::uint32_t w, std::uint32_t h, std::uint8_t depth, std::uint8_t type,
               std::vector<std::pair<const char*, Bytes>> chunks, const Bytes& rows, std::uint8_t interlace = 0) {
    PngBuilder b;
    b.ihdr(w, h, depth, type, interlace);
    for (const auto& [name, data] : chunks) b.chunk(name, data);
    return b.idat_of_scanlines(rows).iend().bytes();
}

// The rows start with filter byte 0, so the bytes after it are the packed samples themselves. 0x1B
// at 2 bits is 0, 1, 2, 3, which times 85 gives 0, 85, 170, 255. In the case of the index past
// PLTE, 0x01 0x20 at 4 bits gives indices 0, 1 and 2, with only two palette entries and one alpha
// value to serve them.
std::vector<FormatCase> cases() {
    // Two cases need their numbers traced. A 1-bit palette of three entries is cut to two, so its
    // three tRNS values are too many and are ignored. In the 3 x 3 Adam7 file, passes 2 and 3
    // start at column 4 and row 4, outside the picture, and so have no bytes at all, not even a
    // filter byte.
    return {
        {"gray2_bit_replication",
         png_with(4, 1, 2, 0, {}, {0, 0x1B}),
         false,
         {{0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 255}, {255, 255, 255, 255}}},
        {"gray4_bit_replication",
         png_with(2, 1, 4, 0, {}, {0, 0x5F}),
         false,
         {{85, 85, 85, 255}, {255, 255, 255, 255}}},
        {"gray1_tRNS_key",
         png_with(2, 1, 1, 0, {{"tRNS", be16s({1})}}, {0, 0x40}),
         true,
         {{0, 0, 0, 255}, {255, 255, 255, 0}}},
        {"gray8_tRNS_key_uses_only_the_sample_bits",
         png_with(2, 1, 8, 0, {{"tRNS", be16s({0x0107})}}, {0, 7, 8}),
         true,
         {{7, 7, 7, 0}, {8, 8, 8, 255}}},
        {"gray16_high_byte_and_full_tRNS_compare",
         png_with(3, 1, 16, 0, {{"tRNS", be16s({0x1234})}}, {0, 0x12, 0x34, 0x12, 0xFF, 0x12, 0x35}),
         true,
         {{0x12, 0x12, 0x12, 0}, {0x12, 0x12, 0x12, 255}, {0x12, 0x12, 0x12, 255}}},
        {"rgb16_full_tRNS_compare",
         png_with(2, 1, 16, 2, {{"tRNS", be16s({0x0102, 0x0304, 0x0506})}}, {0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 7}),
         true,
         {{1, 3, 5, 0}, {1, 3, 5, 255}}},
        {"rgb8_tRNS",
         png_with(2, 1, 8, 2, {{"tRNS", be16s({10, 20, 30})}}, {0, 10, 20, 30, 10, 20, 31}),
         true,
         {{10, 20, 30, 0}, {10, 20, 31, 255}}},
        {"rgb8_tRNS_wrong_length_ignored",
         png_with(1, 1, 8, 2, {{"tRNS", be16s({10, 20})}}, {0, 10, 20, 30}),
         false,
         {{10, 20, 30, 255}}},
        {"gray_alpha16_high_bytes",
         png_with(1, 1, 16, 4, {}, {0, 0xAB, 0xCD, 0x80, 0x01}),
         true,
         {{0xAB, 0xAB, 0xAB, 0x80}}},
        {"rgba16_high_bytes", png_with(1, 1, 16, 6, {}, {0, 1, 0xFF, 2, 0xFF, 3, 0xFF, 4, 0xFF}), true, {{1, 2, 3, 4}}},
        {"rgba8_tRNS_ignored",
         png_with(1, 1, 8, 6, {{"tRNS", be16s({1, 2, 3})}}, {0, 1, 2, 3, 200}),
         true,
         {{1, 2, 3, 200}}},
        {"palette_index_past_PLTE_is_opaque_black",
         png_with(3, 1, 4, 3, {{"PLTE", {10, 11, 12, 20, 21, 22}}, {"tRNS", {7}}}, {0, 0x01, 0x20}),
         true,
         {{10, 11, 12, 7}, {20, 21, 22, 255}, {0, 0, 0, 255}}},
        {"palette_without_tRNS_has_no_alpha",
         png_with(2, 1, 1, 3, {{"PLTE", {1, 2, 3, 4, 5, 6}}}, {0, 0x40}),
         false,
         {{1, 2, 3, 255}, {4, 5, 6, 255}}},
        {"palette_tRNS_longer_than_PLTE_ignored",
         png_with(1, 1, 8, 3, {{"PLTE", {1, 2, 3}}, {"tRNS", {0, 0}}}, {0, 0}),
         false,
         {{1, 2, 3, 255}}},
        {"palette_cut_to_bit_depth_before_tRNS_check",
         png_with(2, 1, 1, 3, {{"PLTE", {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {"tRNS", {0, 0, 0}}}, {0, 0x40}),
         false,
         {{1, 2, 3, 255}, {4, 5, 6, 255}}},
        {"tRNS_before_PLTE_ignored",
         png_with(1, 1, 8, 3, {{"tRNS", {0}}, {"PLTE", {1, 2, 3}}}, {0, 0}),
         false,
         {{1, 2, 3, 255}}},
        {"tRNS_after_IDAT_ignored",
         PngBuilder().ihdr(1, 1, 8, 0).idat_of_scanlines(Bytes{0, 5}).chunk("tRNS", be16s({5})).iend().bytes(),
         false,
         {{5, 5, 5, 255}}},
        {"adam7_places_every_pass",
         png_with(3, 3, 8, 0, {},
                  {0, 1, /*pass 4*/ 0, 3, /*pass 5*/ 0, 33, 35, /*pass 6*/ 0, 2, 0, 34, /*pass 7*/ 0, 17, 18, 19}, 1),
         false,
         {{1, 1, 1, 255},
          {2, 2, 2, 255},
          {3, 3, 3, 255},
          {17, 17, 17, 255},
          {18, 18, 18, 255},
          {19, 19, 19, 255},
          {33, 33, 33, 255},
          {34, 34, 34, 255},
          {35, 35, 35, 255}}},
    };
}

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class PixelFormat : public testing::TestWithParam<FormatCase> {};

// Runs once for each entry of cases(), and compares the alpha flag as well as the pixels, because
// an opaque result alone would not show whether a tRNS chunk was ignored.
TEST_P(PixelFormat, ConvertsToRgba8) {
    const FormatCase& c = GetParam();
    const auto image = png::decode(c.file);
    ASSERT_TRUE(image.ok()) << image.error().message;
    EXPECT_EQ(image->has_alpha(), c.has_alpha);
    // Filled row by row from the left, the order in which `expected` is written, so the two lists
    // compare directly.
    Pixels got;
    for (std::uint32_t y = 0; y < image->height; ++y)
        for (std::uint32_t x = 0; x < image->width; ++x) got.push_back(pixel_at(image.value(), x, y));
    EXPECT_EQ(got, c.expected);
}

// The case name becomes part of the test name, so it must be unique among the cases and hold no
// spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(Formats, PixelFormat, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace png_test
