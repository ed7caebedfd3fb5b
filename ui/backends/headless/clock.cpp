#include "ui/backends/headless/clock.h"

#include <algorithm>

namespace ui::headless {

void VirtualClock::Schedule(TimeMs at, Action action) {
    timeline_.emplace(std::make_pair(at, next_order_++), std::move(action));
}

void VirtualClock::Busy(TimeMs at, TimeMs duration) {
    Schedule(at, [this, duration](std::vector<NativeEvent>&) { now_ += duration; });
}

// Timers due at the same moment as scheduled input come first: input at t
// is delivered only when the loop waits for a moment after t.
void VirtualClock::Wait(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out) {
    for (;;) {
        if (timeline_.empty()) {
            if (!deadline) {
                out.push_back(MakeEvent(EventKind::Shutdown));
                return;
            }
            now_ = std::max(now_, *deadline);
            return;
        }
        const TimeMs next = std::max(now_, timeline_.begin()->first.first);
        if (deadline && *deadline <= next) {
            now_ = std::max(now_, *deadline);
            return;
        }
        now_ = next;
        Action action = std::move(timeline_.begin()->second);
        timeline_.erase(timeline_.begin());
        const TimeMs before = now_;
        action(out);
        if (!out.empty() || now_ != before) return;  // events to handle, or time jumped (busy)
    }
}

}  // namespace ui::headless
