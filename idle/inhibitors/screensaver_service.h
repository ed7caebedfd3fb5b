// The freedesktop screen saver service, org.freedesktop.ScreenSaver, that
// browsers, video players and presentation programs call to hold the
// screen saver off: served by the watcher itself where no desktop owns the
// name (sway, Hyprland, Wayfire, labwc, a bare X11 session). Where a
// desktop owns it, the desktop's own inhibitor answers instead
// (gnome_session.h, powerdevil.h, power_management.h).
//
// Inhibit(s application, s reason) -> u cookie; UnInhibit(u cookie), on
// both /ScreenSaver and /org/freedesktop/ScreenSaver. A cookie is the
// caller's: only it drops it, and it loses every one of its cookies when
// it leaves the bus. A wrong signature or a cookie the caller does not
// hold is an InvalidArgs error.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "idle/bus.h"
#include "idle/inhibitor.h"

namespace idle {

class ScreenSaverService final : public Inhibitor {
public:
    ScreenSaverService(Bus& bus, InhibitorChanged changed);
    ~ScreenSaverService() override;

    std::string Name() const override;
    std::vector<std::string> Holders() const override;

    // The name is the watcher's (the bus said so); false before it answered
    // and where another owns it.
    bool served() const { return served_; }

    // The methods, as the bus calls them.
    static int OnInhibit(sd_bus_message* call, void* self, sd_bus_error* error);
    static int OnUnInhibit(sd_bus_message* call, void* self, sd_bus_error* error);

private:
    struct Caller {
        BusTrack track;  // tells when the caller leaves the bus
    };
    struct Held {
        std::string caller, application, reason;
    };

    static int OnCallerGone(sd_bus_track* track, void* self);
    static int OnNameAnswer(sd_bus_message* reply, void* self, sd_bus_error* error);
    void DropCaller(const std::string& caller);

    Bus& bus_;
    InhibitorChanged changed_;
    bool served_ = false;
    std::uint32_t next_cookie_ = 1;
    std::map<std::uint32_t, Held> held_;
    std::map<std::string, Caller> callers_;
    std::vector<BusSlot> objects_;
    BusSlot name_request_;
};

}  // namespace idle
