// Idle time from the Wayland compositor: ext_idle_notifier_v1 where it is
// offered (KWin 5.27, newer wlroots compositors, Hyprland), else
// org_kde_kwin_idle (sway 1.7 in Debian 12, Wayfire, older KWin). Either
// notification counts on the compositor's clock and is held back by the
// compositor while a Wayland idle inhibitor (zwp_idle_inhibit_manager_v1)
// is active on a shown surface: a video player's needs nothing more.
// Both need a seat; a compositor without one (headless Weston) has no
// idle time to tell.
#pragma once

#include <memory>
#include <string>

#include "base/result.h"
#include "idle/idle_source.h"
#include "ui/backends/posix/termination_signals.h"

struct wl_display;

namespace idle {

class WaylandIdle final : public IdleSource, public Channel {
public:
    // The compositor WAYLAND_DISPLAY names. Fails when none answers within
    // a few seconds, it offers neither protocol or no seat, or a signal came.
    static base::Result<std::unique_ptr<WaylandIdle>> Open(ui::posix::TerminationSignals* signals);
    ~WaylandIdle() override;

    std::string Name() const override;
    ui::TimeMs LongestWait() const override;
    void Arm(ui::TimeMs wait, IdleListener& listener) override;
    Channel* channel() override { return this; }
    bool Lost() const override;

    int fd() const override;
    Prepared PrepareToWait() override;
    void FinishWait(bool readable) override;
    void Dispatch() override;

    // The compositor's objects (wayland_idle.cpp).
    struct Globals;

private:
    WaylandIdle(wl_display* display, std::string display_name);

    wl_display* display_;
    std::string display_name_;
    std::unique_ptr<Globals> globals_;
    IdleListener* listener_ = nullptr;
};

}  // namespace idle
