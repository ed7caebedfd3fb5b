/*
 * Opens the idle sources one after another and returns the first that succeeds; a set variable or
 * a bus only decides whether one is tried. Each failure adds its reason to looked, which becomes
 * the error when none is left.
 */
#include "idle/sources/choose_source.h"

#include <cstdlib>

#include "idle/sources/mutter_idle.h"
#include "idle/sources/wayland_idle.h"
#include "idle/sources/x11_idle.h"

namespace idle {
namespace {

// An empty variable counts as unset.
bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

base::Result<std::unique_ptr<IdleSource>> ChooseIdleSource(Bus* session_bus, ui::posix::TerminationSignals* signals) {
    std::string looked;
    const auto note = [&](const std::string& why) { looked += (looked.empty() ? "" : "; ") + why; };
    if (Set("WAYLAND_DISPLAY")) {
        auto wayland = WaylandIdle::Open(signals);
        if (wayland) return std::unique_ptr<IdleSource>(std::move(wayland).value());
        note(wayland.error().message);
    } else {
        note("Wayland: WAYLAND_DISPLAY is not set");
    }
    // A signal may be what cut the Wayland attempt short, so no further source is tried.
    if (signals && signals->Came()) return base::make_error("asked to end");
    if (session_bus) {
        // The monitor keeps a reference to the bus, which therefore has to outlive the returned
        // source.
        auto monitor = MutterIdle::Open(*session_bus, signals);
        if (monitor) return std::unique_ptr<IdleSource>(std::move(monitor).value());
        note(monitor.error().message);
    } else {
        note("GNOME's and Cinnamon's idle monitors: no session bus");
    }
    if (Set("DISPLAY")) {
        auto x11 = X11Idle::Open(signals);
        if (x11) return std::unique_ptr<IdleSource>(std::move(x11).value());
        note(x11.error().message);
    } else {
        note("X11: DISPLAY is not set");
    }
    return base::make_error("no idle source in this session: " + looked);
}

}  // namespace idle
