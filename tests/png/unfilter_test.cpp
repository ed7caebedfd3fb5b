// The vector unfilter against the scalar one on random scanlines, for 3- and
// 4-byte pixels and every filter; and the scalar one on a worked example.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "png/unfilter.h"

namespace {

using png::FilterType;

constexpr FilterType kAllFilters[] = {FilterType::none, FilterType::sub, FilterType::up, FilterType::average,
                                      FilterType::paeth};

std::vector<std::uint8_t> random_bytes(std::mt19937& rng, std::size_t n) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> v(n);
    for (auto& b : v) b = static_cast<std::uint8_t>(byte(rng));
    return v;
}

template <class Unfilter>
void expect_same_as_scalar(Unfilter unfilter, const char* which) {
    std::mt19937 rng(1234);
    for (unsigned stride : {3u, 4u}) {
        for (std::size_t pixels : {1u, 2u, 3u, 5u, 16u, 17u, 333u}) {
            const std::size_t n = pixels * stride;
            for (FilterType filter : kAllFilters) {
                for (int trial = 0; trial < 20; ++trial) {
                    const auto raw = random_bytes(rng, n);
                    // Prior rows of zeros (first scanline), of extremes and of noise.
                    std::vector<std::uint8_t> prior = trial == 0   ? std::vector<std::uint8_t>(n, 0)
                                                      : trial == 1 ? std::vector<std::uint8_t>(n, 255)
                                                                   : random_bytes(rng, n);
                    auto expected = raw;
                    auto got = raw;
                    png::unfilter_row_scalar(filter, expected, prior, stride);
                    unfilter(filter, got, prior, stride);
                    ASSERT_EQ(got, expected) << which << ": filter " << int(filter) << ", stride " << stride << ", "
                                             << pixels << " pixels, trial " << trial;
                }
            }
        }
    }
}

TEST(Unfilter, DispatchedVersionMatchesScalar) {
    expect_same_as_scalar(png::unfilter_row, "unfilter_row");
}

#if defined(__SSE2__)
TEST(Unfilter, Sse2VersionMatchesScalar) {
    expect_same_as_scalar(
        [](FilterType f, std::span<std::uint8_t> row, std::span<const std::uint8_t> prior, unsigned stride) {
            if (f == FilterType::none || f == FilterType::up)
                png::unfilter_row_scalar(f, row, prior, stride);  // not the SSE2 code's job
            else
                png::unfilter_row_sse2(f, row, prior, stride);
        },
        "unfilter_row_sse2");
}
#endif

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
        png::unfilter_row_scalar(c.filter, row, prior, 1);
        EXPECT_EQ(row, c.expected) << "filter " << int(c.filter);
    }
}

}  // namespace
