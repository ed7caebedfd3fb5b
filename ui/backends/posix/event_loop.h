// The wait of every Unix backend: blocks in poll() on the window system's
// connection (an EventSource) and the termination signals' pipe until
// something happens or the run loop's deadline comes.
//
// Each turn looks, in this order, at:
//   1. the termination signals: a signal that came ends the run loop
//      (Shutdown) before anything the window system still has queued;
//   2. the source: a window system that went away ends it too;
//   3. the backend's own events (a leave report it owes, a change of state
//      it made, a frame to present again), handed out before the source's;
//   4. what the source already holds, one meaningful event's worth at a
//      time, so the core handles it before the next is translated; events
//      the backend posted while the source was drained come out at once,
//      not after the next wait;
//   5. the deadline (the run loop's, or the source's own if sooner); then
//      it blocks, for reading, and for writing too while the source has
//      output the window system could not take yet. An interrupted poll
//      (EINTR) just looks again.
//
// RunUntil is the same turns for a wait on a condition (the start's waits
// for the window system's answers): the source's handlers run, what they
// mean is kept for the next Wait, and the wait ends as soon as the
// condition holds, a signal comes, the source is lost or the deadline
// passes.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "ui/backend.h"
#include "ui/backends/posix/event_source.h"
#include "ui/backends/posix/termination_signals.h"

namespace ui::posix {

// How a RunUntil ended.
enum class RunEnd {
    Done,            // the condition held
    DeadlinePassed,  // it did not hold by the deadline
    Signalled,       // a termination signal came
    Lost,            // the source went away (or could not be waited on)
};

class EventLoop {
public:
    // `signals` may be null: the loop then ends only by the source.
    EventLoop(EventSource& source, TerminationSignals* signals) : source_(source), signals_(signals) {}

    const EventSource& source() const { return source_; }

    // Queues an event the backend raises itself; the next Wait hands it out.
    void Post(const NativeEvent& event) { own_events_.push_back(event); }

    // Blocks until at least one event is appended to `out` or `deadline`
    // (on the MonotonicNow clock) has come. No deadline: wait for an event.
    void Wait(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out);

    // Turns of the loop until `done` holds, looked at once what the source
    // holds was taken in (so at once when it holds already), or `deadline`
    // (MonotonicNow clock) passes. Hands nothing out: the events the source
    // makes meanwhile come out of the next Wait, in order, after the
    // backend's own.
    RunEnd RunUntil(const std::function<bool()>& done, TimeMs deadline);

private:
    // One look round; true when Wait may return (events appended, or the
    // deadline has come).
    bool Turn(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out);
    bool TakeOwnEvents(std::vector<NativeEvent>& out);

    EventSource& source_;
    TerminationSignals* signals_;
    std::vector<NativeEvent> own_events_;
    std::vector<NativeEvent> kept_;  // the source's, made during a RunUntil
};

}  // namespace ui::posix
