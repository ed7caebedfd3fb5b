// One blocking poll() over some connections and the termination signals'
// pipe: the wait under every loop of the Unix programs (the show's
// EventLoop, the idle watcher's). It prepares each connection, blocks
// until one is readable (or can take what it holds back), a signal comes,
// `deadline` or a connection's own NextDue passes, then lets each read
// what came. A connection that had events already skips the poll.
#pragma once

#include <optional>
#include <span>

#include "ui/backends/posix/pollable.h"
#include "ui/backends/posix/termination_signals.h"

namespace ui::posix {

enum class WaitEnd {
    Woke,        // something is readable, a time came, or a signal (look at them)
    EventsCame,  // a connection had events read already: nothing was waited for
    Failed,      // poll() itself failed (not EINTR): waiting again would fail again
};

// `signals` may be null. No deadline and no due time: waits for an fd.
WaitEnd WaitOnce(std::span<Pollable* const> sources, TerminationSignals* signals, std::optional<TimeMs> deadline);

}  // namespace ui::posix
