#include "ui/backends/posix/event_loop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "ui/backends/posix/clock.h"

namespace ui::posix {

void EventLoop::Wait(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out) {
    while (!Turn(deadline, out)) {}
}

bool EventLoop::TakeOwnEvents(std::vector<NativeEvent>& out) {
    if (own_events_.empty()) return false;
    out.insert(out.end(), own_events_.begin(), own_events_.end());
    own_events_.clear();
    return true;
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

    const TimeMs now = MonotonicNow();
    if (deadline && *deadline <= now) return true;
    std::optional<TimeMs> wake = deadline;
    if (const auto due = source_.NextDue()) wake = wake ? std::min(*wake, *due) : *due;
    // The source's own due time, once come, is handed out by the next turn.
    const int timeout_ms = wake ? static_cast<int>(std::clamp<TimeMs>(*wake - now, 0, INT_MAX)) : -1;
    const EventSource::Prepared prepared = source_.PrepareToWait();
    if (prepared == EventSource::Prepared::EventsCame) return false;
    const short wanted = prepared == EventSource::Prepared::WaitToWrite ? POLLIN | POLLOUT : POLLIN;
    pollfd watched[2] = {{source_.fd(), wanted, 0}, {signals_ ? signals_->fd() : -1, POLLIN, 0}};
    const int ready = poll(watched, 2, timeout_ms);
    source_.FinishWait(ready > 0 && (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0);
    // Readable, writable, timed out or interrupted (EINTR): the next turn
    // looks again, signals first, then the deadline. Any other failure of
    // poll would only fail again: the run loop gets control back.
    return ready < 0 && errno != EINTR;
}

}  // namespace ui::posix
