#include "idle/sources/mutter_idle.h"

#include <cstdlib>

namespace idle {
namespace {

const MutterIdle::Monitor kMonitors[] = {
    {"org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core", "GNOME"},
    {"org.cinnamon.Muffin.IdleMonitor", "/org/cinnamon/Muffin/IdleMonitor/Core", "Cinnamon"},
};

}  // namespace

base::Result<std::unique_ptr<MutterIdle>> MutterIdle::Open(Bus& bus, ui::posix::TerminationSignals* signals) {
    for (const Monitor& monitor : kMonitors)
        if (bus.HasOwner(monitor.service, signals)) return std::unique_ptr<MutterIdle>(new MutterIdle(bus, monitor));
    return base::make_error(
        "the session bus has neither org.gnome.Mutter.IdleMonitor (GNOME) nor "
        "org.cinnamon.Muffin.IdleMonitor (Cinnamon)");
}

MutterIdle::MutterIdle(Bus& bus, const Monitor& monitor)
    : bus_(bus), monitor_(monitor), compositor_is_session_(std::getenv("WAYLAND_DISPLAY") != nullptr) {
    owner_ = std::make_unique<NameWatch>(bus_, monitor_.service, [this](bool owned) { OwnerChanged(owned); });
    // The interface is named as the service is.
    fired_ = std::make_unique<SignalWatch>(bus_, monitor_.path, monitor_.service, "WatchFired",
                                           [this](sd_bus_message* message) {
                                               std::uint32_t id = 0;
                                               if (sd_bus_message_read(message, "u", &id) >= 0) Fired(id);
                                           });
}

std::string MutterIdle::Name() const { return std::string(monitor_.service) + " (" + monitor_.desktop + ")"; }

ui::TimeMs MutterIdle::LongestWait() const { return INT64_MAX / 2; }

void MutterIdle::Arm(ui::TimeMs wait, IdleListener& listener) {
    listener_ = &listener;
    wait_ = wait;
    AddWatch("AddIdleWatch", wait, &idle_watch_);
}

bool MutterIdle::Lost() const { return owner_gone_ || bus_.Lost(); }

void MutterIdle::OwnerChanged(bool owned) {
    if (!owned) {
        // On Wayland the compositor is the session; on X11 mutter may be
        // replaced (a restart of the shell) and its successor is watched.
        if (compositor_is_session_) owner_gone_ = true;
        owner_seen_ = true;
        return;
    }
    // The first answer says who owns it now; any later owner is a new
    // compositor, which knows none of the watches.
    if (owner_seen_ && listener_) {
        idle_watch_ = active_watch_ = 0;
        AddWatch("AddIdleWatch", wait_, &idle_watch_);
    }
    owner_seen_ = true;
}

void MutterIdle::AddWatch(const char* method, ui::TimeMs wait, std::uint32_t* id) {
    const bool idle = id == &idle_watch_;
    BusMessage call = NewCall(bus_, monitor_.service, monitor_.path, monitor_.service, method);
    if (!call || (idle && sd_bus_message_append(call.get(), "t", static_cast<std::uint64_t>(wait)) < 0)) return;
    std::function<void(sd_bus_message*)>& answer = idle ? idle_answer_ : active_answer_;
    answer = [id](sd_bus_message* reply) {
        if (!sd_bus_message_is_method_error(reply, nullptr)) sd_bus_message_read(reply, "u", id);
    };
    (idle ? idle_call_ : active_call_) = CallAsync(bus_, call.get(), &answer);
}

void MutterIdle::Fired(std::uint32_t id) {
    if (id == 0 || !listener_) return;
    if (id == idle_watch_) {
        // The active watch fires once: one for each idle time.
        AddWatch("AddUserActiveWatch", 0, &active_watch_);
        listener_->OnIdle();
    } else if (id == active_watch_) {
        active_watch_ = 0;
        listener_->OnActive();
    }
}

}  // namespace idle
