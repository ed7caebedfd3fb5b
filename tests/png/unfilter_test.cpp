// The vector unfilter against the scalar one on random scanlines, for 3- and
// 4-byte pixels and every filter, in place and sliding toward the buffer
// start; and the scalar one on a worked example.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "png/unfilter.h"

namespace {

using png::FilterType;
using Unfilter =
    std::function<void(FilterType, const std::uint8_t*, std::uint8_t*, const std::uint8_t*, std::size_t, unsigned)>;

constexpr FilterType kAllFilters[] = {FilterType::none, FilterType::sub, FilterType::up, FilterType::average,
                                      FilterType::paeth};

std::vector<std::uint8_t> random_bytes(std::mt19937& rng, std::size_t n) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> v(n);
    for (auto& b : v) b = static_cast<std::uint8_t>(byte(rng));
    return v;
}

// Unfilters random scanlines with `unfilter` and with the scalar version and
// compares. `slide` is how far before its source the result is written
// (0: in place), as the decoder does when it unfilters into the RGB plane.
void expect_same_as_scalar(const Unfilter& unfilter, const char* which, std::size_t slide) {
    std::mt19937 rng(1234);
    for (unsigned stride : {3u, 4u}) {
        for (std::size_t pixels : {1u, 2u, 3u, 5u, 16u, 17u, 333u}) {
            const std::size_t n = pixels * stride;
            for (FilterType filter : kAllFilters) {
                for (int trial = 0; trial < 20; ++trial) {
                    const auto raw = random_bytes(rng, n);
                    // Prior rows of zeros (first scanline), of extremes and of noise.
                    const std::vector<std::uint8_t> prior = trial == 0   ? std::vector<std::uint8_t>(n, 0)
                                                            : trial == 1 ? std::vector<std::uint8_t>(n, 255)
                                                                         : random_bytes(rng, n);
                    auto expected = raw;
                    png::unfilter_row_scalar(filter, expected.data(), expected.data(), prior.data(), n, stride);

                    std::vector<std::uint8_t> buffer(slide + n, 0xEE);
                    std::copy(raw.begin(), raw.end(), buffer.begin() + static_cast<std::ptrdiff_t>(slide));
                    unfilter(filter, buffer.data() + slide, buffer.data(), prior.data(), n, stride);
                    const std::vector<std::uint8_t> got(buffer.begin(),
                                                        buffer.begin() + static_cast<std::ptrdiff_t>(n));
                    ASSERT_EQ(got, expected) << which << ": filter " << int(filter) << ", stride " << stride << ", "
                                             << pixels << " pixels, slide " << slide << ", trial " << trial;
                }
            }
        }
    }
}

TEST(Unfilter, DispatchedVersionMatchesScalarInPlaceAndSliding) {
    for (std::size_t slide : {0u, 1u, 2u, 7u, 100u}) expect_same_as_scalar(png::unfilter_row, "unfilter_row", slide);
}

#if PNG_UNFILTER_SSE2
TEST(Unfilter, Sse2VersionMatchesScalarInPlaceAndSliding) {
    const Unfilter sse2 = [](FilterType f, const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* prior,
                             std::size_t n, unsigned stride) {
        if (f == FilterType::none) png::unfilter_row_scalar(f, src, dst, prior, n, stride);  // not the SSE2 code's job
        else png::unfilter_row_sse2(f, src, dst, prior, n, stride);
    };
    for (std::size_t slide : {0u, 1u, 3u, 100u}) expect_same_as_scalar(sse2, "unfilter_row_sse2", slide);
}
#endif

// Rows unfiltered together (four Average, two Paeth) against scalar rows one
// after the other; the last row also sliding over its own source, as in the
// decoder.
using RowsKernel = void (*)(const std::uint8_t* const*, std::uint8_t* const*, const std::uint8_t*, std::size_t,
                            unsigned);

void expect_rows_match_scalar(RowsKernel kernel, FilterType filter, std::size_t rows) {
    std::mt19937 rng(99);
    for (unsigned stride : {3u, 4u}) {
        for (std::size_t pixels : {1u, 2u, 3u, 4u, 5u, 6u, 17u, 333u}) {
            const std::size_t n = pixels * stride;
            for (std::size_t slide : {std::size_t{0}, std::size_t{1}, std::size_t{9}}) {
                for (int trial = 0; trial < 10; ++trial) {
                    std::vector<std::vector<std::uint8_t>> raw;
                    for (std::size_t k = 0; k < rows; ++k) raw.push_back(random_bytes(rng, n));
                    const auto prior = trial == 0 ? std::vector<std::uint8_t>(n, 0) : random_bytes(rng, n);

                    std::vector<std::vector<std::uint8_t>> expected = raw;
                    for (std::size_t k = 0; k < rows; ++k)
                        png::unfilter_row_scalar(filter, expected[k].data(), expected[k].data(),
                                                 k == 0 ? prior.data() : expected[k - 1].data(), n, stride);

                    // All rows but the last into buffers of their own; the last
                    // written `slide` bytes before its source (0: a buffer of its own).
                    std::vector<std::vector<std::uint8_t>> out(rows - 1, std::vector<std::uint8_t>(n, 0xEE));
                    std::vector<std::uint8_t> last(slide + n, 0xEE);
                    std::copy(raw.back().begin(), raw.back().end(), last.begin() + static_cast<std::ptrdiff_t>(slide));
                    std::vector<std::uint8_t> last_separate(n, 0xEE);
                    std::uint8_t* last_dst = slide == 0 ? last_separate.data() : last.data();
                    std::vector<const std::uint8_t*> src;
                    std::vector<std::uint8_t*> dst;
                    for (std::size_t k = 0; k + 1 < rows; ++k) {
                        src.push_back(raw[k].data());
                        dst.push_back(out[k].data());
                    }
                    src.push_back(last.data() + slide);
                    dst.push_back(last_dst);
                    kernel(src.data(), dst.data(), prior.data(), n, stride);

                    for (std::size_t k = 0; k + 1 < rows; ++k)
                        ASSERT_EQ(out[k], expected[k]) << "filter " << int(filter) << ", row " << k << ", stride "
                                                       << stride << ", " << pixels << " pixels, trial " << trial;
                    const std::vector<std::uint8_t> got_last(last_dst, last_dst + n);
                    ASSERT_EQ(got_last, expected.back())
                        << "filter " << int(filter) << ", last row, stride " << stride << ", " << pixels
                        << " pixels, slide " << slide << ", trial " << trial;
                }
            }
        }
    }
}

TEST(Unfilter, FourAverageRowsMatchScalarRowByRow) {
    expect_rows_match_scalar(png::unfilter_average_rows4, FilterType::average, 4);
}

TEST(Unfilter, TwoPaethRowsMatchScalarRowByRow) {
    expect_rows_match_scalar(png::unfilter_paeth_rows2, FilterType::paeth, 2);
}

TEST(Unfilter, ScalarWorkedExample) {
    // One-byte pixels; prior row 10 20 30, raw row 1 2 3.
    const std::vector<std::uint8_t> prior = {10, 20, 30};
    struct Case {
        FilterType filter;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {FilterType::none, {1, 2, 3}},
        {FilterType::sub, {1, 3, 6}},
        {FilterType::up, {11, 22, 33}},
        // (left + up) / 2 rounded down: 0+10 -> 5+1=6; (6+20)/2=13 -> 15; (15+30)/2=22 -> 25.
        {FilterType::average, {6, 15, 25}},
        // Paeth: first byte takes up (11); then predictor of a=11,b=20,c=10 is b -> 22; a=22,b=30,c=20 -> b -> 33.
        {FilterType::paeth, {11, 22, 33}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> row = {1, 2, 3};
        png::unfilter_row_scalar(c.filter, row.data(), row.data(), prior.data(), row.size(), 1);
        EXPECT_EQ(row, c.expected) << "filter " << int(c.filter);
    }
}

}  // namespace
