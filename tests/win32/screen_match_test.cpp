// The screen comparison of the end-to-end tests.
#include <gtest/gtest.h>

#include "screen_match.h"

namespace {

TEST(ScreenMatch, EqualPicturesMatch) {
    const ui::Bitmap a(8, 6, ui::Rgb(10, 20, 30));
    EXPECT_TRUE(screen_match::Compare(a, a, {}, 0).Matches());
}

// The differing pixels sit at x 2, y 1 and x 6, y 4; the ignored area covers x 0 to 1 on row 5,
// which takes out the third change.
TEST(ScreenMatch, CountsAndBoxesTheDifferencesOutsideIgnoredAreas) {
    const ui::Bitmap expected(8, 6, ui::Rgb(10, 20, 30));
    ui::Bitmap actual = expected;
    actual.Row(1)[2] = ui::Rgb(11, 20, 30);  // within a tolerance of 1
    actual.Row(4)[6] = ui::Rgb(10, 20, 99);
    actual.Row(5)[0] = ui::Rgb(0, 0, 0);  // inside the ignored area
    const ui::Rect ignore[] = {ui::Rect::XYWH(0, 5, 2, 1)};

    const auto strict = screen_match::Compare(actual, expected, ignore, 0);
    EXPECT_FALSE(strict.Matches());
    EXPECT_EQ(strict.mismatches, 2);
    // Right and bottom lie one past the last mismatch: 6 + 1 = 7 and 4 + 1 = 5.
    EXPECT_EQ(strict.mismatch_box, (ui::Rect{2, 1, 7, 5}));
    EXPECT_EQ(strict.first, "at 2,1: 0B141E, expected 0A141E");

    const auto tolerant = screen_match::Compare(actual, expected, ignore, 1);
    // Red 11 against 10 now passes, while blue 99 against 30 still fails.
    EXPECT_EQ(tolerant.mismatches, 1);
}

TEST(ScreenMatch, DifferentSizesNeverMatch) {
    // A tolerance of 255 accepts any colour, so only the size can fail here.
    const auto report = screen_match::Compare(ui::Bitmap(8, 6), ui::Bitmap(8, 7), {}, 255);
    EXPECT_FALSE(report.same_size);
    EXPECT_FALSE(report.Matches());
}

}  // namespace
