// What a Unix backend's window-system connection is to the poll loop: a
// source of events behind one file descriptor (a Pollable, pollable.h).
//
// Besides the wait's questions (Lost, PrepareToWait, FinishWait, NextDue)
// the loop asks it each turn what it already holds (TakeEvents, one
// meaningful event's worth at a time).
#pragma once

#include <vector>

#include "ui/backend.h"
#include "ui/backends/posix/pollable.h"

namespace ui::posix {

class EventSource : public Pollable {
public:
    // Appends the meaning of what the source already holds to `out`,
    // stopping as soon as `out` got something; reads nothing new. Also
    // hands out what has come due by itself (see NextDue).
    virtual void TakeEvents(std::vector<NativeEvent>& out) = 0;
};

}  // namespace ui::posix
