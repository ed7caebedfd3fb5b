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

bool EventLoop::Turn(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out) {
    if ((signals_ && signals_->Came()) || connection_.Lost()) {
        out.push_back(MakeEvent(EventKind::Shutdown));
        return true;
    }
    if (!own_events_.empty()) {
        out.insert(out.end(), own_events_.begin(), own_events_.end());
        own_events_.clear();
        return true;
    }
    connection_.TakeQueued(out);
    if (!out.empty()) return true;
    if (connection_.Lost()) return false;  // the next turn reports it

    int timeout_ms = -1;
    if (deadline) {
        const TimeMs left = *deadline - MonotonicNow();
        if (left <= 0) return true;
        timeout_ms = static_cast<int>(std::min<TimeMs>(left, INT_MAX));
    }
    if (!connection_.PrepareToWait()) return false;
    pollfd watched[2] = {{connection_.fd(), POLLIN, 0}, {signals_ ? signals_->fd() : -1, POLLIN, 0}};
    const int ready = poll(watched, 2, timeout_ms);
    connection_.FinishWait(ready > 0 && (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0);
    // Readable, timed out or interrupted (EINTR): the next turn looks again,
    // signals first, then the deadline. Any other failure of poll would only
    // fail again: the run loop gets control back.
    return ready < 0 && errno != EINTR;
}

}  // namespace ui::posix
