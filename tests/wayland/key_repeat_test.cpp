#include "ui/backends/wayland/key_repeat.h"

#include <gtest/gtest.h>

namespace ui::wayland {
namespace {

constexpr std::uint32_t kTab = 15, kA = 30;

TEST(KeyRepeat, AHeldKeyRepeatsAfterTheDelayAtTheRateUntilLetGo) {
    KeyRepeat repeat;
    repeat.SetInfo(25, 600);
    repeat.Pressed(kTab, 1000);
    EXPECT_EQ(repeat.NextDue(), 1600);
    EXPECT_FALSE(repeat.TakeDue(1599));
    EXPECT_EQ(repeat.TakeDue(1600), kTab);
    EXPECT_EQ(repeat.NextDue(), 1640);
    EXPECT_EQ(repeat.TakeDue(5000), kTab);  // late: one repeat, then one interval on
    EXPECT_EQ(repeat.NextDue(), 5040);
    repeat.Pressed(kA, 5010);  // the key pressed last is the one that repeats
    repeat.Released(kTab);
    EXPECT_EQ(repeat.NextDue(), 5610);
    repeat.Released(kA);
    EXPECT_FALSE(repeat.NextDue());
}

// A key that was down when the keyboard came counts once held past the
// delay, as a repeat would deliver it, even where keys do not repeat; let
// go before, it never counts.
TEST(KeyRepeat, AKeyDownWhenTheKeyboardCameCountsOnlyOnceHeldPastTheDelay) {
    for (const int rate : {25, 0}) {
        KeyRepeat repeat;
        repeat.SetInfo(rate, 500);
        repeat.Pressed(kA, 0, true);
        EXPECT_FALSE(repeat.TakeDue(499));
        EXPECT_EQ(repeat.TakeDue(500), kA) << "rate " << rate;
        EXPECT_EQ(repeat.NextDue().has_value(), rate > 0);

        KeyRepeat tapped;
        tapped.SetInfo(rate, 500);
        tapped.Pressed(kA, 0, true);
        tapped.Released(kA);
        EXPECT_FALSE(tapped.TakeDue(10000));
    }
}

TEST(KeyRepeat, NothingRepeatsWhereKeysDoNotOrOnceTheKeyboardHasGone) {
    KeyRepeat off;
    off.SetInfo(0, 500);
    off.Pressed(kA, 0);
    EXPECT_FALSE(off.NextDue());

    KeyRepeat gone;
    gone.Pressed(kA, 0);
    gone.Stop();
    EXPECT_FALSE(gone.TakeDue(100000));
}

}  // namespace
}  // namespace ui::wayland
