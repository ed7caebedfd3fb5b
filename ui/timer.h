// An event-loop timer: an interval in milliseconds (default 1000), an
// enabled flag (default on) and one tick handler.
//
// A timer counts from the moment its handler is bound (during its window's
// creation) and falls due every interval after that. Ticks are events of the
// run loop: a timer whose due time has passed has one tick waiting, however
// many intervals went by (overdue ticks are merged, as with the platform's
// timer messages). Setting a different interval restarts the count from
// that moment; setting the same interval changes nothing; disabling stops it
// and enabling restarts it.
#pragma once

#include <optional>

#include "ui/object.h"
#include "ui/types.h"

namespace ui {

class Application;

class Timer : public Object {
public:
    Timer(Application& app, std::string name);
    ~Timer() override;

    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);

    const TNotifyEvent& OnTimer() const { return on_timer_; }
    void SetOnTimer(TNotifyEvent handler);
    // "OnTimer"; binding it starts the count.
    bool BindEvent(std::string_view event, const AnyHandler& handler) override;

    // For the run loop: when the next tick falls due (none when stopped),
    // and taking the waiting tick at `now`.
    std::optional<TimeMs> NextDue() const { return running_ ? std::optional<TimeMs>(next_due_) : std::nullopt; }
    void TakeTick(TimeMs now);

private:
    void Restart();

    Application& app_;
    int interval_ = 1000;
    bool enabled_ = true;
    TNotifyEvent on_timer_;
    bool running_ = false;
    TimeMs start_ = 0;
    TimeMs next_due_ = 0;
};

}  // namespace ui
