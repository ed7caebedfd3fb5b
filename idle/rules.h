// When the show starts: the watcher's rules, on any clock, knowing no
// platform.
//
//   armed ──idle──▶ idle ──(the wait is over, nothing holds it off)──▶ showing
//     ▲              │ active                                            │ ended
//     └──────────────┘                                                   ▼
//     ▲──────────────────── active ─────────────── resting ◀── (no input seen during the show)
//     └──────────────────── ended, input seen during the show
//
// - The idle source is armed once with SourceWait() (the chosen wait, or
//   the longest the source can count when that is shorter) and says Idle
//   when that much time passed without input and Active at the next
//   input. Where the source counts less than the chosen wait, the rules
//   wait the rest themselves (NextDue).
// - While anything holds the show off (an inhibitor, the locked session)
//   no show starts; once the last one lets go, the wait counts from that
//   moment. A show that runs is left alone.
// - After a show, however it ended (a key, a failure, not found), the
//   next one needs the user to have been active and then idle again:
//   never a loop of starts.
#pragma once

#include <optional>

#include "ui/types.h"

namespace idle {

using ui::TimeMs;

class Rules {
public:
    enum class State { Armed, Idle, Showing, Resting };

    // `after`: the chosen wait; `source_limit`: the longest the idle
    // source can be armed for.
    Rules(TimeMs after, TimeMs source_limit);

    TimeMs SourceWait() const { return source_wait_; }
    State state() const { return state_; }
    bool held_off() const { return held_off_; }

    // What happened, at `now`.
    void Idle(TimeMs now);
    void Active(TimeMs now);
    void HeldOff(bool held, TimeMs now);
    void ShowEnded(TimeMs now);
    // A look at the clock (the loop woke): a due start may have come.
    void TimeCame(TimeMs now);

    // When the rules want to look again (a start is due then); nothing
    // while they wait for the source or the show.
    std::optional<TimeMs> NextDue() const;
    // True once for each start decided: the caller starts the show and
    // says ShowEnded when it ends (at once if it could not start).
    bool TakeStart();

private:
    void MaybeStart(TimeMs now);

    TimeMs after_;
    TimeMs source_wait_;
    State state_ = State::Armed;
    bool held_off_ = false;
    bool active_during_show_ = false;
    bool start_pending_ = false;
    TimeMs idle_since_ = 0;              // the last input before Idle, as the source counts it
    std::optional<TimeMs> released_at_;  // when the last hold went
};

}  // namespace idle
