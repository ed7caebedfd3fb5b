// When the show starts and when it may start again, on a virtual clock.
#include "idle/rules.h"

#include <gtest/gtest.h>

namespace idle {
namespace {

using State = Rules::State;

constexpr TimeMs kSecond = 1000;
constexpr TimeMs kMinute = 60 * kSecond;
constexpr TimeMs kAfter = 5 * kMinute;
// A source limit of 24 hours is far above kAfter, so with it the source counts the whole wait and
// its Idle call alone can start the show.
constexpr TimeMs kNoLimit = kMinute * 60 * 24;

// One start decided: the rules show, and the start is taken once.
void ExpectStarted(Rules& rules) {
    // TakeStart hands out a decided start and clears it, so the second call must say no. This
    // helper uses the start up: call it once for each expected show, or a later check of TakeStart
    // loses its meaning.
    EXPECT_EQ(rules.state(), State::Showing);
    EXPECT_TRUE(rules.TakeStart());
    EXPECT_FALSE(rules.TakeStart());
}

TEST(Rules, IdleStartsTheShowOnceAndInputAfterItArmsItAgain) {
    Rules rules(kAfter, kNoLimit);
    TimeMs now = 0;
    EXPECT_EQ(rules.state(), State::Armed);
    EXPECT_EQ(rules.SourceWait(), kAfter);
    EXPECT_FALSE(rules.TakeStart());
    EXPECT_EQ(rules.NextDue(), std::nullopt);

    now += kAfter;
    rules.Idle(now);
    ExpectStarted(rules);
    EXPECT_EQ(rules.NextDue(), std::nullopt);  // nothing to look at while the show runs
    // Time passing during the show must not decide another start, even though the input has been
    // idle for longer than the wait.
    rules.TimeCame(now + kMinute);
    EXPECT_FALSE(rules.TakeStart());

    now += 10 * kMinute;
    rules.ShowEnded(now);
    EXPECT_EQ(rules.state(), State::Resting);
    // Without input during the show its end leads to Resting, and only this input takes the rules
    // back to Armed, where the next Idle counts again.
    rules.Active(now + kSecond);
    EXPECT_EQ(rules.state(), State::Armed);

    now += kSecond + kAfter;
    rules.Idle(now);
    ExpectStarted(rules);
}

TEST(Rules, InputDuringTheShowArmsTheRulesAsSoonAsItEnds) {
    Rules rules(kAfter, kNoLimit);
    rules.Idle(kAfter);
    ExpectStarted(rules);
    // Input during the show does not change the state at once but is remembered, so that ShowEnded
    // goes straight to Armed instead of Resting.
    rules.Active(kAfter + kMinute);  // the key that ends the show
    EXPECT_EQ(rules.state(), State::Showing);
    rules.ShowEnded(kAfter + kMinute + 50);
    EXPECT_EQ(rules.state(), State::Armed);
    rules.Idle(2 * kAfter + kMinute + 50);
    ExpectStarted(rules);
}

TEST(Rules, WithoutInputDuringTheShowTheyRestUntilInput) {
    Rules rules(kAfter, kNoLimit);
    rules.Idle(kAfter);
    ExpectStarted(rules);
    rules.ShowEnded(kAfter + kMinute);  // it failed, or was not found
    EXPECT_EQ(rules.state(), State::Resting);
    // In Resting neither a further Idle nor passing time may start a show, and there is no due
    // time to wake up for. Otherwise a show that fails at once would be started again and again.
    for (const TimeMs later : {kAfter + 2 * kMinute, kAfter + 60 * kMinute}) {
        rules.Idle(later);
        rules.TimeCame(later);
        EXPECT_EQ(rules.state(), State::Resting) << "at " << later;
        EXPECT_FALSE(rules.TakeStart()) << "at " << later;
        EXPECT_EQ(rules.NextDue(), std::nullopt);
    }
    rules.Active(kAfter + 61 * kMinute);
    rules.Idle(2 * kAfter + 61 * kMinute);
    ExpectStarted(rules);
}

TEST(Rules, InputBeforeTheWaitIsOverMeansNoShow) {
    Rules rules(kAfter, 2 * kMinute);
    // The source counts only 2 of the 5 minutes, so the rules wait for the rest in state Idle.
    // Input at minute 4 cancels that rest, and the time that was due at minute 5 then comes to
    // nothing.
    rules.Idle(2 * kMinute);
    EXPECT_EQ(rules.state(), State::Idle);
    rules.Active(4 * kMinute);
    EXPECT_EQ(rules.state(), State::Armed);
    rules.TimeCame(kAfter);
    EXPECT_FALSE(rules.TakeStart());
    EXPECT_EQ(rules.NextDue(), std::nullopt);
}

TEST(Rules, AHoldStopsTheStartAndTheWaitCountsFromItsRelease) {
    Rules rules(kAfter, kNoLimit);
    rules.HeldOff(true, kMinute);
    EXPECT_TRUE(rules.held_off());
    // Under a hold the idle time is noted but no due time is set, since nobody knows when the
    // release will come.
    rules.Idle(kAfter);
    EXPECT_EQ(rules.state(), State::Idle);
    EXPECT_FALSE(rules.TakeStart());
    EXPECT_EQ(rules.NextDue(), std::nullopt);
    rules.TimeCame(60 * kMinute);
    EXPECT_FALSE(rules.TakeStart());

    const TimeMs released = 61 * kMinute;
    rules.HeldOff(false, released);
    EXPECT_FALSE(rules.held_off());
    EXPECT_EQ(rules.state(), State::Idle);
    EXPECT_EQ(rules.NextDue(), released + kAfter);
    // The release at minute 61 makes the show due at minute 66. The last value tried is one
    // millisecond earlier and must still not start it.
    for (const TimeMs early : {released, released + kMinute, released + kAfter - 1}) {
        rules.TimeCame(early);
        EXPECT_FALSE(rules.TakeStart()) << "at " << early - released << " ms after the release";
        EXPECT_EQ(rules.state(), State::Idle);
    }
    rules.TimeCame(released + kAfter);
    ExpectStarted(rules);
}

TEST(Rules, AHoldGoneLongBeforeTheIdleTimeDelaysNothing) {
    Rules rules(kAfter, kNoLimit);
    rules.HeldOff(true, 0);
    rules.HeldOff(false, kMinute);
    // The release at minute 1 would allow a show from minute 6; at minute 60 that has long passed,
    // so Idle starts the show at once.
    rules.Idle(60 * kMinute);
    ExpectStarted(rules);
}

TEST(Rules, AHoldReleasedShortlyBeforeTheIdleTimeCountsFromTheRelease) {
    // Idle since minute 0 as the source counts it (Idle comes at 2 minutes),
    // released at 1 minute: the show comes 5 minutes after the release.
    Rules rules(kAfter, 2 * kMinute);
    rules.HeldOff(true, 0);
    rules.HeldOff(false, kMinute);
    rules.Idle(2 * kMinute);
    EXPECT_EQ(rules.NextDue(), kMinute + kAfter);
    rules.TimeCame(kAfter);
    EXPECT_FALSE(rules.TakeStart());
    rules.TimeCame(kMinute + kAfter);
    ExpectStarted(rules);
}

TEST(Rules, AHoldDuringTheShowLeavesItAlone) {
    Rules rules(kAfter, kNoLimit);
    rules.Idle(kAfter);
    ExpectStarted(rules);
    rules.HeldOff(true, kAfter + kMinute);
    EXPECT_EQ(rules.state(), State::Showing);
    rules.HeldOff(false, kAfter + 2 * kMinute);
    EXPECT_EQ(rules.state(), State::Showing);
    EXPECT_FALSE(rules.TakeStart());  // no second start for the release
}

TEST(Rules, ASourceThatCountsLessLeavesTheRestOfTheWaitToTheRules) {
    Rules rules(10 * kMinute, 2 * kMinute);
    EXPECT_EQ(rules.SourceWait(), 2 * kMinute);
    // Idle comes after 2 minutes of silence, so the last input was at 7 - 2 = 5 minutes, and the
    // 10 minute wait ends at 15, not at 17.
    const TimeMs idle_at = 7 * kMinute;  // no input since minute 5
    rules.Idle(idle_at);
    EXPECT_EQ(rules.state(), State::Idle);
    EXPECT_FALSE(rules.TakeStart());
    EXPECT_EQ(rules.NextDue(), 5 * kMinute + 10 * kMinute);
    rules.TimeCame(15 * kMinute - 1);
    EXPECT_FALSE(rules.TakeStart());
    rules.TimeCame(15 * kMinute);
    ExpectStarted(rules);
}

TEST(Rules, TheSourceWaitIsTheChosenOneWhereTheSourceCountsThatFar) {
    struct Case {
        TimeMs after, limit, source_wait;
    };
    // The source is asked for the smaller of the chosen wait and its own limit; with both equal,
    // nothing is left over for the rules.
    const Case cases[] = {
        {kAfter, kNoLimit, kAfter},
        {kAfter, kAfter, kAfter},
        {kAfter, 2 * kMinute, 2 * kMinute},
        {kSecond, kNoLimit, kSecond},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rules(c.after, c.limit).SourceWait(), c.source_wait) << c.after << " ms, limit " << c.limit;
}

}  // namespace
}  // namespace idle
