// Idle time from GNOME's compositor, mutter, on the session bus (on
// Wayland and on X11 alike): org.gnome.Mutter.IdleMonitor at
// /org/gnome/Mutter/IdleMonitor/Core, or the same monitor under Cinnamon's
// name (its window manager, Muffin, is a fork of mutter):
// org.cinnamon.Muffin.IdleMonitor at /org/cinnamon/Muffin/IdleMonitor/Core.
//
// An idle watch (AddIdleWatch) fires each time the user has been idle for
// the wait; a user-active watch (AddUserActiveWatch) fires once, at the
// next input, and is made anew after each idle one. Both come as
// WatchFired(id). mutter holds its idle watches back while GNOME's
// session manager has the idle flag among its inhibited actions.
#pragma once

#include <memory>
#include <string>

#include "base/result.h"
#include "idle/bus.h"
#include "idle/idle_source.h"

namespace idle {

class MutterIdle final : public IdleSource {
public:
    // The first of the two monitors the session bus has; fails when neither.
    static base::Result<std::unique_ptr<MutterIdle>> Open(Bus& bus, ui::posix::TerminationSignals* signals);

    std::string Name() const override;
    ui::TimeMs LongestWait() const override;
    void Arm(ui::TimeMs wait, IdleListener& listener) override;
    // The bus went away, or on Wayland the monitor's owner (the compositor,
    // the session itself). On X11 a new owner (mutter restarted) is armed
    // afresh.
    bool Lost() const override;

    struct Monitor {
        const char* service;
        const char* path;
        const char* desktop;
    };

private:
    MutterIdle(Bus& bus, const Monitor& monitor);
    void OwnerChanged(bool owned);
    void AddWatch(const char* method, ui::TimeMs wait, std::uint32_t* id);
    void Fired(std::uint32_t id);

    Bus& bus_;
    const Monitor& monitor_;
    const bool compositor_is_session_;
    IdleListener* listener_ = nullptr;
    ui::TimeMs wait_ = 0;
    bool owner_seen_ = false;
    std::uint32_t idle_watch_ = 0;
    std::uint32_t active_watch_ = 0;
    bool owner_gone_ = false;
    std::unique_ptr<NameWatch> owner_;
    std::unique_ptr<SignalWatch> fired_;
    // The answers to AddIdleWatch and AddUserActiveWatch still to come.
    std::function<void(sd_bus_message*)> idle_answer_, active_answer_;
    BusSlot idle_call_, active_call_;
};

}  // namespace idle
