#include "ui/backends/wayland/buffer_ring.h"

#include <gtest/gtest.h>

namespace ui::wayland {
namespace {

const Rect kWhole = Rect::XYWH(0, 0, 100, 50);
const Rect kStrip = Rect::XYWH(0, 10, 100, 5);
const Rect kCorner = Rect::XYWH(90, 40, 10, 10);

TEST(BufferRing, OneBufferServesWhileTheCompositorLetsItGo) {
    BufferRing ring(4);
    auto first = ring.Take(kWhole, kWhole);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->new_slot);
    EXPECT_EQ(first->copy, kWhole);  // a new buffer gets the whole frame
    ring.Attached(first->slot);
    ring.Released(first->slot);

    auto again = ring.Take(kStrip, kWhole);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->slot, first->slot);
    EXPECT_FALSE(again->new_slot);
    EXPECT_EQ(again->copy, kStrip);  // only what changed
    EXPECT_EQ(ring.Slots(), 1u);
}

TEST(BufferRing, AHeldBufferIsNeverWrittenAndCatchesUpOnWhatItMissed) {
    BufferRing ring(4);
    auto a = ring.Take(kWhole, kWhole);
    ring.Attached(a->slot);  // held by the compositor

    auto b = ring.Take(kStrip, kWhole);
    ASSERT_TRUE(b);
    EXPECT_NE(b->slot, a->slot);
    EXPECT_TRUE(b->new_slot);
    EXPECT_EQ(b->copy, kWhole);
    ring.Attached(b->slot);
    ring.Released(a->slot);

    // The first buffer missed the strip while it was held: it gets it now,
    // with the new corner.
    auto c = ring.Take(kCorner, kWhole);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->slot, a->slot);
    EXPECT_EQ(c->copy, kStrip.Union(kCorner));
    EXPECT_TRUE(ring.Held(b->slot));
}

TEST(BufferRing, WithEveryBufferHeldTheAreaWaitsForARelease) {
    BufferRing ring(2);
    ring.Attached(ring.Take(kWhole, kWhole)->slot);
    ring.Attached(ring.Take(kStrip, kWhole)->slot);  // slot 0 missed the strip
    const Rect corner_near = Rect::XYWH(0, 40, 10, 10);
    EXPECT_FALSE(ring.Take(kCorner, kWhole));
    EXPECT_FALSE(ring.Take(corner_near, kWhole));
    EXPECT_EQ(ring.Waiting(), kCorner.Union(corner_near));
    EXPECT_EQ(ring.Slots(), 2u);

    ring.Released(0);
    auto next = ring.Take(Rect{}, kWhole);  // the retry: the waiting area goes in
    ASSERT_TRUE(next);
    EXPECT_EQ(next->slot, 0u);
    EXPECT_EQ(next->copy, kCorner.Union(corner_near).Union(kStrip));
    EXPECT_TRUE(ring.Waiting().Empty());
}

TEST(BufferRing, AreasAreClippedToTheFrame) {
    BufferRing ring(4);
    ring.Take(kWhole, kWhole);
    auto write = ring.Take(Rect::XYWH(80, 40, 50, 50), kWhole);
    ASSERT_TRUE(write);
    EXPECT_EQ(write->copy, Rect::XYWH(80, 40, 20, 10));
}

}  // namespace
}  // namespace ui::wayland
