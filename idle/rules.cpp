/*
 * A state machine fed with events and their times; MaybeStart alone turns a wait that is over into
 * a start, which the caller then collects through TakeStart.
 */
#include "idle/rules.h"

#include <algorithm>
#include <utility>

namespace idle {

Rules::Rules(TimeMs after, TimeMs source_limit) : after_(after), source_wait_(std::min(after, source_limit)) {}

void Rules::Idle(TimeMs now) {
    if (state_ != State::Armed) return;
    state_ = State::Idle;
    // Counts back to the last input: with a wait of 60 minutes and a source limit of 20, the start
    // is due 40 minutes from now.
    idle_since_ = now - source_wait_;
    MaybeStart(now);
}

void Rules::Active(TimeMs) {
    switch (state_) {
    case State::Idle:
    case State::Resting: state_ = State::Armed; break;
    case State::Showing: active_during_show_ = true; break;
    case State::Armed: break;
    }
}

void Rules::HeldOff(bool held, TimeMs now) {
    // A repeated report must change nothing: a second "not held" would move released_at_ and put
    // the start off.
    if (held == held_off_) return;
    held_off_ = held;
    if (!held) released_at_ = now;
    MaybeStart(now);
}

void Rules::ShowEnded(TimeMs) {
    if (state_ != State::Showing) return;
    state_ = active_during_show_ ? State::Armed : State::Resting;
}

void Rules::TimeCame(TimeMs now) { MaybeStart(now); }

std::optional<TimeMs> Rules::NextDue() const {
    if (state_ != State::Idle || held_off_) return std::nullopt;
    TimeMs due = idle_since_ + after_;
    if (released_at_) due = std::max(due, *released_at_ + after_);
    return due;
}

void Rules::MaybeStart(TimeMs now) {
    const auto due = NextDue();
    if (!due || *due > now) return;
    state_ = State::Showing;
    active_during_show_ = false;
    start_pending_ = true;
}

bool Rules::TakeStart() { return std::exchange(start_pending_, false); }

}  // namespace idle
