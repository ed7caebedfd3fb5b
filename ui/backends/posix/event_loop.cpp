#include "ui/backends/posix/event_loop.h"

#include <cstdint>

#include "ui/backends/posix/clock.h"
#include "ui/backends/posix/wait_once.h"

namespace ui::posix {

void EventLoop::Wait(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out) {
    while (!Turn(deadline, out)) {}
}

bool EventLoop::TakeOwnEvents(std::vector<NativeEvent>& out) {
    if (own_events_.empty() && kept_.empty()) return false;
    out.insert(out.end(), own_events_.begin(), own_events_.end());
    own_events_.clear();
    out.insert(out.end(), kept_.begin(), kept_.end());
    kept_.clear();
    return true;
}

RunEnd EventLoop::RunUntil(const std::function<bool()>& done, TimeMs deadline) {
    for (;;) {
        if (signals_ && signals_->Came()) return RunEnd::Signalled;
        if (source_.Lost()) return RunEnd::Lost;
        // Everything the source holds is taken in, one event's worth at a time.
        for (std::size_t before = SIZE_MAX; before != kept_.size();) {
            before = kept_.size();
            source_.TakeEvents(kept_);
        }
        if (source_.Lost()) return RunEnd::Lost;
        if (done()) return RunEnd::Done;
        if (deadline <= MonotonicNow()) return RunEnd::DeadlinePassed;
        Pollable* const sources[] = {&source_};
        if (WaitOnce(sources, signals_, deadline) == WaitEnd::Failed) return RunEnd::Lost;
    }
}

bool EventLoop::Turn(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out) {
    if ((signals_ && signals_->Came()) || source_.Lost()) {
        out.push_back(MakeEvent(EventKind::Shutdown));
        return true;
    }
    if (TakeOwnEvents(out)) return true;
    source_.TakeEvents(out);
    // Draining may have made the backend post something (a buffer let go
    // lets a frame be presented again).
    if (TakeOwnEvents(out) || !out.empty()) return true;
    if (source_.Lost()) return false;  // the next turn reports it

    if (deadline && *deadline <= MonotonicNow()) return true;
    // The source's own due time, once come, is handed out by the next turn;
    // so is what was read, after the signals are looked at.
    Pollable* const sources[] = {&source_};
    return WaitOnce(sources, signals_, deadline) == WaitEnd::Failed;
}

}  // namespace ui::posix
