#include "ui/backends/posix/wait_once.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "ui/backends/posix/clock.h"

namespace ui::posix {

WaitEnd WaitOnce(std::span<Pollable* const> sources, TerminationSignals* signals, std::optional<TimeMs> deadline) {
    std::optional<TimeMs> wake = deadline;
    for (const Pollable* source : sources)
        if (const auto due = source->NextDue()) wake = wake ? std::min(*wake, *due) : *due;

    // One entry per source (the signals' pipe last); `waiting` marks the
    // sources that prepared to wait and so are owed a FinishWait.
    std::vector<pollfd> watched(sources.size() + 1, pollfd{-1, 0, 0});
    std::vector<bool> waiting(sources.size(), false);
    bool events_came = false;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const Pollable::Prepared prepared = sources[i]->PrepareToWait();
        if (prepared == Pollable::Prepared::EventsCame) {
            events_came = true;
            continue;
        }
        waiting[i] = true;
        const short wanted = prepared == Pollable::Prepared::WaitToWrite ? POLLIN | POLLOUT : POLLIN;
        watched[i] = {sources[i]->fd(), wanted, 0};
    }
    const auto finish = [&](bool polled) {
        for (std::size_t i = 0; i < sources.size(); ++i)
            if (waiting[i]) sources[i]->FinishWait(polled && (watched[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0);
    };
    if (events_came) {
        finish(false);
        return WaitEnd::EventsCame;
    }

    watched.back() = {signals ? signals->fd() : -1, POLLIN, 0};
    const TimeMs now = MonotonicNow();
    const int timeout_ms = wake ? static_cast<int>(std::clamp<TimeMs>(*wake - now, 0, INT_MAX)) : -1;
    const int ready = poll(watched.data(), watched.size(), timeout_ms);
    finish(ready > 0);
    // Readable, writable, timed out or interrupted (EINTR): the caller
    // looks again, signals first.
    return ready < 0 && errno != EINTR ? WaitEnd::Failed : WaitEnd::Woke;
}

}  // namespace ui::posix
