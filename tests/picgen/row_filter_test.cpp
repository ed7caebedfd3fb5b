/*
 * Checks the encoder's row filters in two ways. EveryFilter runs apply_row_filter on noisy rows
 * and expects unfilter, a separate inverse written here, to give back the original bytes.
 * FilterChoice hands choose_row_filter small hand-made rows and compares the filter it picks with
 * the expected one. Both are parameterised, so a new case is a new value in an instantiation
 * rather than a new test body.
 */
#include "row_filter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "noise.h"

namespace {

using picgen::RowFilter;

int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes a filter the way a decoder does, from the format's definitions.
std::vector<std::uint8_t> unfilter(RowFilter filter, const std::vector<std::uint8_t>& previous,
                                   const std::vector<std::uint8_t>& filtered, std::size_t bpp) {
    std::vector<std::uint8_t> row(filtered.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Reads the row rebuilt so far, which is why the loop must run from left to right.
        // previous has no special case for a first row and must be at least as long as filtered.
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = previous[i];
        const int c = i >= bpp ? previous[i - bpp] : 0;
        int predicted = 0;
        switch (filter) {
        case RowFilter::None: break;
        case RowFilter::Sub: predicted = a; break;
        case RowFilter::Up: predicted = b; break;
        case RowFilter::Average: predicted = (a + b) / 2; break;
        case RowFilter::Paeth: predicted = paeth(a, b, c); break;
        }
        row[i] = static_cast<std::uint8_t>(filtered[i] + predicted);
    }
    return row;
}

std::vector<std::uint8_t> noisy_row(std::size_t n, std::uint32_t seed) {
    std::vector<std::uint8_t> row(n);
    for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<std::uint8_t>(picgen::hash_cell(i, 0, seed) & 0xff);
    return row;
}

class EveryFilter : public ::testing::TestWithParam<std::tuple<RowFilter, std::size_t>> {};

TEST_P(EveryFilter, IsUndoneByTheDecoderRule) {
    const auto [filter, bpp] = GetParam();
    // Extreme bytes (0 and 255 side by side) catch sign and overflow mistakes.
    std::vector<std::uint8_t> previous = noisy_row(bpp * 9, 1);
    std::vector<std::uint8_t> row = noisy_row(bpp * 9, 2);
    // At index 0 the row holds 0 under a 255, so an Up residual has to wrap: 0 - 255 is stored as
    // 1, and undoing it gives 1 + 255 = 256, which is 0 again.
    previous[0] = 255;
    row[0] = 0;
    row[bpp] = 255;
    previous[bpp] = 0;
    std::vector<std::uint8_t> filtered(row.size());
    picgen::apply_row_filter(filter, previous, row, bpp, filtered);
    EXPECT_EQ(unfilter(filter, previous, filtered, bpp), row);
}

std::string filter_case_name(const ::testing::TestParamInfo<std::tuple<RowFilter, std::size_t>>& info) {
    // Indexed by the enumerator's number, so the order must follow RowFilter's values. Sub with 3
    // bytes per pixel becomes "Sub_3bpp".
    static const char* kNames[] = {"None", "Sub", "Up", "Average", "Paeth"};
    return std::string(kNames[static_cast<int>(std::get<0>(info.param))]) + "_" +
           std::to_string(std::get<1>(info.param)) + "bpp";
}

INSTANTIATE_TEST_SUITE_P(Filters, EveryFilter,
                         ::testing::Combine(::testing::Values(RowFilter::None, RowFilter::Sub, RowFilter::Up,
                                                              RowFilter::Average, RowFilter::Paeth),
                                            ::testing::Values(std::size_t{3}, std::size_t{4})),
                         filter_case_name);

// One choice to check. Both rows need the same length, a multiple of the 3 bytes per pixel that
// the test passes.
struct ChoiceCase {
    const char* name;
    std::vector<std::uint8_t> previous;
    std::vector<std::uint8_t> row;
    RowFilter expected;
};

class FilterChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(FilterChoice, PicksTheFilterWithTheSmallestResiduals) {
    const ChoiceCase& c = GetParam();
    std::vector<std::uint8_t> scratch(c.row.size());
    EXPECT_EQ(picgen::choose_row_filter(c.previous, c.row, 3, scratch), c.expected);
}

// In RepeatsRowAbove, Paeth also leaves only zeros: a equals c throughout, so p equals b and b is
// predicted. That case therefore relies on the tie rule too, with Up ahead of Paeth. In FlatRow,
// Sub leaves 120, 60, 30 and then three zeros.
INSTANTIATE_TEST_SUITE_P(
    Rows, FilterChoice,
    ::testing::Values(
        // A row equal to the one above: Up leaves only zeros.
        ChoiceCase{"RepeatsRowAbove", {90, 20, 200, 10, 250, 30}, {90, 20, 200, 10, 250, 30}, RowFilter::Up},
        // One colour across the row over a different row: Sub leaves only the first pixel.
        ChoiceCase{"FlatRow", {5, 250, 90, 200, 10, 160}, {120, 60, 30, 120, 60, 30}, RowFilter::Sub},
        // All zeros: every filter ties at zero and the lowest number wins.
        ChoiceCase{"AllZero", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, RowFilter::None}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
