#include "ui/timer.h"

#include "ui/application.h"

namespace ui {

Timer::Timer(Application& app, std::string name) : Object(std::move(name)), app_(app) { app_.AddTimer(*this); }

Timer::~Timer() { app_.RemoveTimer(*this); }

void Timer::SetInterval(int milliseconds) {
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    Restart();
}

void Timer::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    Restart();
}

void Timer::SetOnTimer(TNotifyEvent handler) {
    on_timer_ = std::move(handler);
    Restart();
}

bool Timer::BindEvent(std::string_view event, const AnyHandler& handler) {
    TNotifyEvent on_timer;
    if (!BindIf(event, "OnTimer", handler, on_timer)) return false;
    SetOnTimer(std::move(on_timer));
    return true;
}

// A timer runs when it is enabled, has a positive interval and a handler.
void Timer::Restart() {
    running_ = enabled_ && interval_ > 0 && static_cast<bool>(on_timer_);
    if (!running_) return;
    start_ = app_.Now();
    next_due_ = start_ + interval_;
}

// The next due time is the first multiple of the interval (counted from the
// start) after now, so ticks that were missed while the loop was busy are
// merged into the one just taken.
void Timer::TakeTick(TimeMs now) {
    if (!running_ || now < next_due_) return;
    const TimeMs periods = (now - start_) / interval_ + 1;
    next_due_ = start_ + periods * interval_;
}

}  // namespace ui
