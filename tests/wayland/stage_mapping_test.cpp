#include "ui/backends/wayland/stage_mapping.h"

#include <gtest/gtest.h>

#include "ui/backends/wayland/density.h"

namespace ui::wayland {
namespace {

// What the show is drawn at on an output of a given configured size and
// scale: its screen in device pixels, its density, and how a window's
// buffer is shown (by the buffer scale, or by a viewport).
TEST(StageMapping, AShowStartsAtTheOutputsDevicePixels) {
    struct Case {
        Size logical;
        int scale120;
        bool viewporter;
        Size screen;
        int dpi;
        bool viewport;
        int buffer_scale;
    } cases[] = {
        {{1280, 720}, 120, true, {1280, 720}, 96, false, 1},
        {{1280, 720}, 240, true, {2560, 1440}, 192, false, 2},   // whole scales: the buffer scale, as ever
        {{1280, 720}, 180, true, {1920, 1080}, 144, true, 1},    // KWin at 150 %
        {{1280, 720}, 150, true, {1600, 900}, 120, true, 1},     // 125 %
        {{1281, 721}, 180, true, {1922, 1082}, 144, true, 1},    // 1921.5 rounds away from zero
        {{1280, 720}, 180, false, {1920, 1080}, 144, false, 2},  // no viewporter: the nearest whole scale
    };
    for (const Case& c : cases) {
        const StageMapping m = StageMapping::AtStart(c.logical, c.scale120, c.viewporter);
        SCOPED_TRACE(testing::Message() << c.logical.width << "x" << c.logical.height << " at " << c.scale120);
        EXPECT_EQ(m.screen(), c.screen);
        EXPECT_EQ(DpiOfScale(c.scale120), c.dpi);
        EXPECT_EQ(m.UsesViewport(), c.viewport);
        EXPECT_EQ(m.BufferScale(), c.buffer_scale);
    }
}

TEST(StageMapping, AFullScreenWindowCoversTheStageAndTheStagesPointsMapToItsPixels) {
    const StageMapping fractional = StageMapping::AtStart({1280, 720}, 180, true);
    EXPECT_EQ(fractional.ToSurface(Rect::XYWH(0, 0, 1920, 1080)), Rect::XYWH(0, 0, 1280, 720));
    EXPECT_EQ(fractional.BufferSize({1920, 1080}), (Size{1920, 1080}));
    EXPECT_EQ(fractional.ToScreen(100.5, 0.25), (Point{150, 0}));
    EXPECT_EQ(fractional.ToScreen(1279.99, 719.99), (Point{1919, 1079}));

    const StageMapping whole = StageMapping::AtStart({1280, 720}, 240, true);
    EXPECT_EQ(whole.ToSurface(Rect::XYWH(0, 0, 2560, 1440)), Rect::XYWH(0, 0, 1280, 720));
    EXPECT_EQ(whole.ToSurface(Rect::XYWH(-11, 7, 351, 254)), Rect::XYWH(-5, 3, 176, 127));
    EXPECT_EQ(whole.BufferSize({351, 254}), (Size{352, 254}));  // whole multiples of the buffer scale
    EXPECT_EQ(whole.ToScreen(400.5, 300), (Point{801, 600}));
}

// A scale that changes during the show: the screen stays what it was.
// Where the output's device size stays too, the windows' buffers stay
// pixel for pixel; where it does not, a viewport has the compositor scale
// the kept frames over the same part of the output, and points follow.
TEST(StageMapping, AfterAChangeTheScreenStaysAndPointsStayOnTheSamePixels) {
    const StageMapping start = StageMapping::AtStart({1280, 720}, 120, true);
    const StageMapping doubled(start.screen(), {640, 360}, 240, true);  // scale 1 -> 2, the same mode
    EXPECT_FALSE(doubled.UsesViewport());
    EXPECT_EQ(doubled.BufferScale(), 2);
    EXPECT_EQ(doubled.ToSurface(Rect::XYWH(0, 0, 1280, 720)), Rect::XYWH(0, 0, 640, 360));
    EXPECT_EQ(doubled.ToScreen(320, 180), (Point{640, 360}));

    const StageMapping larger(start.screen(), {1280, 720}, 240, true);  // a mode twice as large
    EXPECT_TRUE(larger.UsesViewport());
    EXPECT_EQ(larger.ToSurface(Rect::XYWH(0, 0, 1280, 720)), Rect::XYWH(0, 0, 1280, 720));
    EXPECT_EQ(larger.ToScreen(640, 360), (Point{640, 360}));

    const StageMapping smaller(start.screen(), {960, 540}, 120, true);  // a smaller mode
    EXPECT_EQ(smaller.ToSurface(Rect::XYWH(0, 0, 1280, 720)), Rect::XYWH(0, 0, 960, 540));
    EXPECT_EQ(smaller.ToScreen(480, 270), (Point{640, 360}));
}

}  // namespace
}  // namespace ui::wayland
