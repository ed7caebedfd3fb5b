// The headless backend's virtual clock and its timeline of scheduled input.
//
// Time is a count of virtual milliseconds that moves only when the run loop
// waits: straight to the next scheduled action, or to the deadline when that
// comes first. Actions scheduled for the same moment run in the order they
// were scheduled. The same timeline always gives the same run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "ui/backend.h"

namespace ui::headless {

class VirtualClock {
public:
    // Something that happens at a moment of the timeline: it appends the
    // events it causes.
    using Action = std::function<void(std::vector<NativeEvent>&)>;

    TimeMs Now() const { return now_; }
    void Schedule(TimeMs at, Action action);
    // The run loop is blocked for `duration` from `at`: the clock jumps ahead.
    void Busy(TimeMs at, TimeMs duration);
    // Runs what is due until an action gives events or makes the time jump,
    // or until `deadline` has come. With nothing scheduled and no deadline:
    // Shutdown, for nothing could ever happen any more.
    void Wait(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out);

private:
    TimeMs now_ = 0;
    std::map<std::pair<TimeMs, std::uint64_t>, Action> timeline_;  // by time, then by scheduling order
    std::uint64_t next_order_ = 0;
};

}  // namespace ui::headless
