// Where the watcher learns that the user is idle: one source a session,
// chosen at start (sources/choose_source.h), each platform's in a file of
// sources/.
#pragma once

#include <string>

#include "idle/channel.h"
#include "ui/types.h"

namespace idle {

class IdleListener {
public:
    virtual ~IdleListener() = default;
    // No input for the wait the source was armed with.
    virtual void OnIdle() = 0;
    // Input again, after OnIdle.
    virtual void OnActive() = 0;
};

class IdleSource {
public:
    virtual ~IdleSource() = default;
    // What it is and where, as --status and --verbose say it:
    // "ext_idle_notifier_v1 (Wayland, wayland-1)".
    virtual std::string Name() const = 0;
    // The longest wait it can count; the watcher waits the rest itself.
    virtual ui::TimeMs LongestWait() const = 0;
    // From now on, tells `listener` whenever `wait` has passed without
    // input, and when input comes again. Called once; `listener` outlives
    // the source's use.
    virtual void Arm(ui::TimeMs wait, IdleListener& listener) = 0;
    // The connection it listens on, for the loop; none for a source on the
    // session bus, which the loop polls anyway.
    virtual Channel* channel() { return nullptr; }
    // The session is gone: the compositor, the X server or the idle
    // monitor went away.
    virtual bool Lost() const = 0;

    // Around each show: what the source must do before it starts (the X
    // server's own screen saver steps aside) and once it has ended (a
    // source that could not follow the input meanwhile tells OnActive
    // now, if there was some).
    virtual void ShowStarting() {}
    virtual void ShowEnded() {}
};

}  // namespace idle
