// 8-bit RGB rows decode to the same picture whatever filters they carry:
// runs of Average and of Paeth rows (unfiltered several at a time), runs cut
// short by other filters and by the picture's end, with gamma and a tRNS
// colour in play, against the same pixels stored unfiltered.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "png/png_decoder.h"
#include "png/unfilter.h"
#include "png_builder.h"

namespace png_test {
namespace {

Bytes rgb_png(std::uint32_t width, std::uint32_t height, const Bytes& scanlines) {
    PngBuilder b;
    b.ihdr(width, height, 8, 2)
        .chunk("gAMA", be32(70000))
        .chunk("tRNS", be16s({12, 34, 56}))
        .idat_of_scanlines(scanlines)
        .iend();
    return b.bytes();
}

TEST(FilterRuns, RunsDecodeAsTheSamePixelsStoredUnfiltered) {
    // Average runs of 7, 5, 8 and 2 (at the bottom edge); Paeth runs of 5,
    // 2, 1 and 3 (at the bottom edge); other filters between them.
    const std::vector<std::uint8_t> filters = {3, 3, 3, 3, 3, 3, 3, 1, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 2,
                                               4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 4, 0, 3, 3, 2, 4, 4, 4};
    std::mt19937 rng(7);
    for (std::uint32_t width : {1u, 2u, 3u, 4u, 5u, 31u}) {
        const std::size_t n = std::size_t{width} * 3;
        const auto height = static_cast<std::uint32_t>(filters.size());
        Bytes filtered;
        Bytes unfiltered;
        std::vector<std::uint8_t> prior(n, 0);
        for (std::uint8_t filter : filters) {
            std::vector<std::uint8_t> row(n);
            for (auto& b : row) b = static_cast<std::uint8_t>(rng());
            if (rng() % 4 == 0) {  // now and then the tRNS colour itself, unfiltered
                row.assign({12, 34, 56});
                row.resize(n, 0);
                filter = 0;
            }
            filtered.push_back(filter);
            filtered.insert(filtered.end(), row.begin(), row.end());
            png::unfilter_row_scalar(static_cast<png::FilterType>(filter), row.data(), row.data(), prior.data(), n, 3);
            unfiltered.push_back(0);
            unfiltered.insert(unfiltered.end(), row.begin(), row.end());
            prior = row;
        }
        const auto got = png::decode(rgb_png(width, height, filtered));
        const auto want = png::decode(rgb_png(width, height, unfiltered));
        ASSERT_TRUE(got.ok()) << got.error().message;
        ASSERT_TRUE(want.ok()) << want.error().message;
        EXPECT_EQ(Bytes(got->rgb.span().begin(), got->rgb.span().end()),
                  Bytes(want->rgb.span().begin(), want->rgb.span().end()))
            << "width " << width;
        ASSERT_TRUE(got->has_alpha());
        EXPECT_EQ(Bytes(got->alpha.span().begin(), got->alpha.span().end()),
                  Bytes(want->alpha.span().begin(), want->alpha.span().end()))
            << "width " << width;
    }
}

}  // namespace
}  // namespace png_test
