#include "ui/backends/wayland/outputs.h"

#include <gtest/gtest.h>

namespace ui::wayland {
namespace {

// An output's size in surface units, as a fullscreen window on it is
// sized where the compositor leaves the size to the client: its mode,
// turned by its transform, over its scale.
TEST(Output, ItsSizeInSurfaceUnitsIsItsModeTurnedAndScaled) {
    struct Case {
        Size mode;
        int scale;
        std::int32_t transform;
        Size logical;
    } cases[] = {
        {{1280, 720}, 1, WL_OUTPUT_TRANSFORM_NORMAL, {1280, 720}},
        {{2560, 1440}, 2, WL_OUTPUT_TRANSFORM_NORMAL, {1280, 720}},
        {{1280, 720}, 1, WL_OUTPUT_TRANSFORM_90, {720, 1280}},
        {{2560, 1440}, 2, WL_OUTPUT_TRANSFORM_FLIPPED_270, {720, 1280}},
        {{1280, 720}, 1, WL_OUTPUT_TRANSFORM_180, {1280, 720}},
    };
    for (const Case& c : cases) {
        Output output;
        output.mode = c.mode;
        output.scale = c.scale;
        output.transform = c.transform;
        EXPECT_EQ(output.Logical(), c.logical) << "transform " << c.transform << ", scale " << c.scale;
    }
}

}  // namespace
}  // namespace ui::wayland
