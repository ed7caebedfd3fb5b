/*
 * Checks two ways to work out a screen's dpi: from the text of the X resources, and from a size in
 * pixels and millimetres. Both give an optional, where nullopt means that the source yields no
 * usable number. The resource cases run from a table, one test per entry, and the size cases are
 * called directly.
 */
#include <gtest/gtest.h>

// (GoogleTest before the X headers: X.h defines None, which GoogleTest uses as a name.)
#include "ui/backends/x11/density.h"

namespace ui::x11 {
namespace {

struct ResourceCase {
    const char* resources;
    std::optional<int> dpi;
};

class DpiFromResourcesTest : public ::testing::TestWithParam<ResourceCase> {};

TEST_P(DpiFromResourcesTest, ReadsXftDpi) { EXPECT_EQ(DpiFromResources(GetParam().resources), GetParam().dpi); }

// A value counts only as a whole: "96dpi" is refused, not read as 96. Zero, negative, nan and huge
// numbers also give nullopt, so a caller never gets them as a dpi.
INSTANTIATE_TEST_SUITE_P(
    Resources, DpiFromResourcesTest,
    ::testing::Values(ResourceCase{"Xft.dpi:\t144\n", 144},
                      ResourceCase{"Xft.antialias:\t1\nXft.dpi:\t120\nXft.hinting:\t1\n", 120},
                      ResourceCase{"Xft.dpi: 96.5\n", 97},    // rounded
                      ResourceCase{"Xft.dpi: 143.4\n", 143},  // rounded
                      ResourceCase{"*dpi: 110\n", 110},       // a loose binding covers Xft.dpi too
                      ResourceCase{"Xft.antialias: 1\n", std::nullopt}, ResourceCase{"", std::nullopt},
                      ResourceCase{"Xft.dpi:\n", std::nullopt}, ResourceCase{"Xft.dpi: lots\n", std::nullopt},
                      ResourceCase{"Xft.dpi: 96dpi\n", std::nullopt}, ResourceCase{"Xft.dpi: 0\n", std::nullopt},
                      ResourceCase{"Xft.dpi: -96\n", std::nullopt}, ResourceCase{"Xft.dpi: nan\n", std::nullopt},
                      ResourceCase{"Xft.dpi: 1e9\n", std::nullopt}, ResourceCase{"Xterm.dpi: 200\n", std::nullopt}));

// An inch is 25.4 mm, so dpi is pixels * 25.4 / millimetres: 2560 * 25.4 / 600 = 108.37, rounded
// to 108.
TEST(DpiFromScreenSize, PixelsAgainstMillimetresRounded) {
    EXPECT_EQ(DpiFromScreenSize(1280, 338), 96);   // 96.19
    EXPECT_EQ(DpiFromScreenSize(1920, 508), 96);   // 96.0
    EXPECT_EQ(DpiFromScreenSize(3840, 508), 192);  // 192.0
    EXPECT_EQ(DpiFromScreenSize(2560, 600), 108);  // 108.37
    EXPECT_EQ(DpiFromScreenSize(1000, 254), 100);
}

// A zero width in millimetres would otherwise be a division by zero.
TEST(DpiFromScreenSize, UnknownSizesGiveNothing) {
    EXPECT_EQ(DpiFromScreenSize(1280, 0), std::nullopt);
    EXPECT_EQ(DpiFromScreenSize(1280, -1), std::nullopt);
    EXPECT_EQ(DpiFromScreenSize(0, 338), std::nullopt);
}

}  // namespace
}  // namespace ui::x11
