// The wait of every Unix backend: blocks in poll() on the window system's
// connection and the termination signals' pipe until something happens or
// the run loop's deadline comes.
//
// Each turn looks, in this order, at:
//   1. the termination signals: a signal that came ends the run loop
//      (Shutdown) before anything the window system still has queued;
//   2. the connection: a window system that went away ends it too;
//   3. the backend's own events (a leave report it owes, a change of state
//      it made), handed out before the connection's;
//   4. what the connection already holds, one meaningful event's worth at
//      a time, so the core handles it before the next is translated;
//   5. the deadline; then it blocks. An interrupted poll (EINTR) just
//      looks again.
// A backend supplies only the Connection: its fd, how to drain it, how to
// get ready to block and what to do when it turns readable.
#pragma once

#include <optional>
#include <vector>

#include "ui/backend.h"
#include "ui/backends/posix/termination_signals.h"

namespace ui::posix {

class Connection {
public:
    virtual ~Connection() = default;
    virtual int fd() const = 0;
    // The window system is gone; nothing more will come from it.
    virtual bool Lost() const = 0;
    // Appends the meaning of what the connection already holds to `out`,
    // stopping as soon as `out` got something; reads nothing new.
    virtual void TakeQueued(std::vector<NativeEvent>& out) = 0;
    // About to block: sends what is buffered. False when events came in
    // meanwhile, which are then taken instead of waiting (FinishWait is
    // not called).
    virtual bool PrepareToWait() = 0;
    // After the poll that followed a PrepareToWait that returned true:
    // `readable` says whether the fd has data, which is read in now.
    virtual void FinishWait(bool readable) = 0;
};

class EventLoop {
public:
    // `signals` may be null: the loop then ends only by the connection.
    EventLoop(Connection& connection, TerminationSignals* signals) : connection_(connection), signals_(signals) {}

    // Queues an event the backend raises itself; the next Wait hands it out.
    void Post(const NativeEvent& event) { own_events_.push_back(event); }

    // Blocks until at least one event is appended to `out` or `deadline`
    // (on the MonotonicNow clock) has come. No deadline: wait for an event.
    void Wait(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out);

private:
    // One look round; true when Wait may return (events appended, or the
    // deadline has come).
    bool Turn(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out);

    Connection& connection_;
    TerminationSignals* signals_;
    std::vector<NativeEvent> own_events_;
};

}  // namespace ui::posix
