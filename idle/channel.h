// A connection the watcher's loop polls (the compositor's, the X
// server's, a message bus, the show's process): a Pollable that also
// handles what it read.
#pragma once

#include "ui/backends/posix/pollable.h"

namespace idle {

class Channel : public ui::posix::Pollable {
public:
    // Handles everything read so far and what came due: the listeners of
    // the sources, inhibitors and the show run from here. Reads nothing new.
    virtual void Dispatch() = 0;
};

}  // namespace idle
