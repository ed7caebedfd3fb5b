// What a Unix backend's window-system connection is to the poll loop: a
// source of events behind one file descriptor.
//
// The loop asks it, in this order, each turn: has the window system gone
// (Lost)? what does it already hold (TakeEvents, one meaningful event's
// worth at a time)? then, about to block, to send what it has buffered
// (PrepareToWait), and after the poll to read what came (FinishWait).
#pragma once

#include <optional>
#include <vector>

#include "ui/backend.h"

namespace ui::posix {

class EventSource {
public:
    virtual ~EventSource() = default;

    virtual int fd() const = 0;
    // The window system is gone; nothing more will come from it.
    virtual bool Lost() const = 0;
    // Appends the meaning of what the source already holds to `out`,
    // stopping as soon as `out` got something; reads nothing new. Also
    // hands out what has come due by itself (see NextDue).
    virtual void TakeEvents(std::vector<NativeEvent>& out) = 0;

    enum class Prepared {
        EventsCame,   // events were read meanwhile: take them instead of waiting (FinishWait is not called)
        Wait,         // wait until the fd is readable
        WaitToWrite,  // the same, and until it can take what could not be sent yet
    };
    // About to block: sends what is buffered.
    virtual Prepared PrepareToWait() = 0;
    // After the poll that followed a PrepareToWait that said Wait or
    // WaitToWrite: `readable` says whether the fd has data, read in now.
    virtual void FinishWait(bool readable) = 0;

    // When the source has something of its own coming due (a held key's
    // repeat, say), on the MonotonicNow clock: the loop wakes by then and
    // TakeEvents hands it out.
    virtual std::optional<TimeMs> NextDue() const { return std::nullopt; }
};

}  // namespace ui::posix
