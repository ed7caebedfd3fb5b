// Idle time from the X server's own screen saver timer (MIT-SCREEN-SAVER).
// It is the one clock of X11 that honours what video players do: another
// client's XScreenSaverSuspend stops it (and it counts afresh when the
// suspension ends), XResetScreenSaver starts it again. (The idle time a
// client reads, XScreenSaverQueryInfo, keeps counting under a suspension.)
//
// While the watcher runs, the timer is set to the chosen wait, with no
// cycle; the user's setting (xset s) comes back when it ends. The watcher
// registers as the external screen saver with a 1 x 1 window off the
// screen, so that when the timer fires the server neither blanks nor
// draws: ScreenSaverNotify On is "idle", Off (any input) "active".
//
// The server keeps its screen saver's window above every other while the
// screen saver is on, and the show's windows, stacked under it, would see
// the pointer leave them at once: the screen saver is turned off just
// before a show starts (its timer then counts from there). Input during
// the show is then told by the idle time the server counts (once the show
// has ended). The server counts in whole seconds, 32767 at most.
#pragma once

#include <memory>
#include <string>

#include "base/result.h"
#include "idle/idle_source.h"
#include "ui/backends/posix/termination_signals.h"

namespace ui::x11 {
class DisplayConnection;
}

namespace idle {

class X11Idle final : public IdleSource, public Channel {
public:
    // The X display DISPLAY names; fails when it cannot be opened (no
    // server answers within a few seconds, a signal came) or has no
    // MIT-SCREEN-SAVER. Nothing of the server's changes before Arm.
    static base::Result<std::unique_ptr<X11Idle>> Open(ui::posix::TerminationSignals* signals);
    // Puts the user's screen saver setting back, once armed.
    ~X11Idle() override;

    std::string Name() const override;
    ui::TimeMs LongestWait() const override;
    void Arm(ui::TimeMs wait, IdleListener& listener) override;
    Channel* channel() override { return this; }
    bool Lost() const override;
    void ShowStarting() override;
    void ShowEnded() override;

    int fd() const override;
    Prepared PrepareToWait() override;
    void FinishWait(bool readable) override;
    void Dispatch() override;

    // The screen saver timer the user had when the watcher came (xset s), in
    // seconds; 0: off.
    int users_timeout() const { return saved_.timeout; }

    struct Setting {
        int timeout = 0, interval = 0, prefer_blanking = 0, allow_exposures = 0;
    };

private:
    X11Idle(std::unique_ptr<ui::x11::DisplayConnection> connection, int event_base);

    std::unique_ptr<ui::x11::DisplayConnection> connection_;
    int event_base_;
    Setting saved_;
    bool armed_ = false;
    bool external_ = false;  // registered as the external screen saver
    bool on_ = false;        // the server's screen saver is on
    ui::TimeMs show_started_ = 0;
    IdleListener* listener_ = nullptr;
};

}  // namespace idle
