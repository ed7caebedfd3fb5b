// The show as the watcher runs it: started with no arguments, waited for,
// ended only when the watcher itself ends (show_process.h is the real one).
#pragma once

#include <string>

#include "base/result.h"

namespace idle {

// How a show ended.
struct ShowExit {
    bool signalled = false;  // killed by a signal
    int code = 0;            // its exit status, or the signal's number

    bool ok() const { return !signalled && code == 0; }
    // "status 0", "status 3", "signal 9 (Killed)"
    std::string Text() const;
};

class Show {
public:
    virtual ~Show() = default;
    // Starts the show: its process id, or why it could not start.
    virtual base::Result<int> Start() = 0;
    virtual bool Running() const = 0;
    // Ends a running show and waits for it, a few seconds at most.
    virtual void End() = 0;
};

}  // namespace idle
