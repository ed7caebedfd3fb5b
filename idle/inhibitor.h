// What holds the show off while the user is idle without meaning it: a
// video, a presentation, the locked session. Each kind is a file of
// inhibitors/; the watcher asks all of those the session has.
//
// (Wayland idle inhibitors and XScreenSaverSuspend need none: the
// compositor and the X server hold the idle source itself.)
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace idle {

class Inhibitor {
public:
    virtual ~Inhibitor() = default;
    // Who is asked, as --status and --verbose say it.
    virtual std::string Name() const = 0;
    // What holds the show off now, a short text each ("Firefox: video
    // playing"); empty when nothing does.
    virtual std::vector<std::string> Holders() const = 0;
    // It has had the answers it asked for when it was made (--status waits
    // for those, briefly, before it says what holds the show off).
    virtual bool Settled() const { return true; }
};

// Called by an inhibitor whenever its holders may have changed.
using InhibitorChanged = std::function<void()>;

}  // namespace idle
