/*
 * Binds the compositor's seat and idle protocols and turns their events into OnIdle and OnActive.
 * Open asks for the registry and drives the source's own polling methods until the compositor has
 * announced its globals; afterwards the watcher's loop drives the same methods. Arm comes after
 * Open, because it builds the notification from the objects bound there. The listener is called
 * from within Dispatch, on the thread that runs it.
 */
#include "idle/sources/wayland_idle.h"

#include <wayland-client.h>

#include <climits>
#include <cstdlib>
#include <string_view>

#include "ext-idle-notify-v1-client-protocol.h"
#include "kde-idle-client-protocol.h"
#include "ui/backends/posix/clock.h"
#include "ui/backends/posix/wait_once.h"
#include "ui/backends/wayland/display_reading.h"

namespace idle {
namespace {

// Bounds the whole exchange in Open, not each wait; the error text there says 5 s and has to
// change with it.
constexpr ui::TimeMs kAnswerLimitMs = 5000;

}  // namespace

// A pointer stays null until its object is bound or made, so the destructor also works after an
// Open that failed halfway.
struct WaylandIdle::Globals {
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    ext_idle_notifier_v1* notifier = nullptr;
    org_kde_kwin_idle* kde_idle = nullptr;
    ext_idle_notification_v1* notification = nullptr;
    org_kde_kwin_idle_timeout* kde_timeout = nullptr;
    bool synced = false;

    // The notification goes before the object that made it, the registry last. These calls need a
    // live display.
    ~Globals() {
        if (notification) ext_idle_notification_v1_destroy(notification);
        if (kde_timeout) org_kde_kwin_idle_timeout_release(kde_timeout);
        if (notifier) ext_idle_notifier_v1_destroy(notifier);
        if (kde_idle) org_kde_kwin_idle_destroy(kde_idle);
        if (seat) wl_seat_destroy(seat);
        if (registry) wl_registry_destroy(registry);
    }

    // Runs once for each global announced. The first of a kind is kept, so with two seats only the
    // first one's idle time counts. name is the number the registry binds by, interface the type.
    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
        auto* g = static_cast<Globals*>(data);
        const std::string_view what = interface;
        // Version 1 of each has everything used here.
        if (what == wl_seat_interface.name && !g->seat)
            g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        else if (what == ext_idle_notifier_v1_interface.name && !g->notifier)
            g->notifier = static_cast<ext_idle_notifier_v1*>(
                wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
        else if (what == org_kde_kwin_idle_interface.name && !g->kde_idle)
            g->kde_idle =
                static_cast<org_kde_kwin_idle*>(wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
    }
    // libwayland needs a handler for this event too, though a removed global changes nothing here.
    static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
};

namespace {

// libwayland keeps the address of a listener table, not a copy, so these tables live as long as
// the program.
const wl_registry_listener kRegistry = {&WaylandIdle::Globals::Global, &WaylandIdle::Globals::GlobalRemove};
// The compositor answers requests in order, so this event comes after the globals that the
// registry request brought. A callback fires once and is done with here.
const wl_callback_listener kSynced = {[](void* data, wl_callback* callback, std::uint32_t) {
    static_cast<WaylandIdle::Globals*>(data)->synced = true;
    wl_callback_destroy(callback);
}};

// The cast is right only because Arm hands over an IdleListener pointer, not one to a derived
// class.
void CallIdle(void* listener) { static_cast<IdleListener*>(listener)->OnIdle(); }
void CallActive(void* listener) { static_cast<IdleListener*>(listener)->OnActive(); }

// The entries go by position: idle first, then resumed, in both protocols.
const ext_idle_notification_v1_listener kNotification = {
    [](void* listener, ext_idle_notification_v1*) { CallIdle(listener); },
    [](void* listener, ext_idle_notification_v1*) { CallActive(listener); },
};
const org_kde_kwin_idle_timeout_listener kKdeTimeout = {
    [](void* listener, org_kde_kwin_idle_timeout*) { CallIdle(listener); },
    [](void* listener, org_kde_kwin_idle_timeout*) { CallActive(listener); },
};

}  // namespace

base::Result<std::unique_ptr<WaylandIdle>> WaylandIdle::Open(ui::posix::TerminationSignals* signals) {
    const char* variable = std::getenv("WAYLAND_DISPLAY");
    // Used for messages only; wl_display_connect(nullptr) reads the environment itself.
    const std::string name = variable && *variable ? variable : "wayland-0";
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return base::make_error("Wayland (" + name + "): no compositor answers");
    // From here the source owns the display, so each early return below also disconnects.
    std::unique_ptr<WaylandIdle> source(new WaylandIdle(display, name));
    Globals& g = *source->globals_;
    g.registry = wl_display_get_registry(display);
    wl_registry_add_listener(g.registry, &kRegistry, &g);
    // The sync has to follow the registry request: its answer marks the end of the first
    // announcements.
    wl_callback_add_listener(wl_display_sync(display), &kSynced, &g);

    const ui::TimeMs deadline = ui::posix::MonotonicNow() + kAnswerLimitMs;
    while (!g.synced) {
        // Queued events are handled before waiting. An answer found here wins over a signal, a
        // lost connection or a deadline that came at the same time.
        source->Dispatch();
        if (g.synced) break;
        if (signals && signals->Came()) return base::make_error("asked to end");
        if (source->Lost()) return base::make_error("Wayland (" + name + "): the compositor ended the connection");
        if (ui::posix::MonotonicNow() >= deadline)
            return base::make_error("Wayland (" + name + "): the compositor did not answer within 5 s");
        ui::posix::Pollable* const sources[] = {source.get()};
        ui::posix::WaitOnce(sources, signals, deadline);
    }
    // Only after the sync does a null pointer mean that the compositor lacks the object.
    if (!g.notifier && !g.kde_idle)
        return base::make_error("Wayland (" + name + "): offers neither ext_idle_notifier_v1 nor org_kde_kwin_idle");
    if (!g.seat) return base::make_error("Wayland (" + name + "): has no seat");
    return source;
}

WaylandIdle::WaylandIdle(wl_display* display, std::string display_name)
    : display_(display), display_name_(std::move(display_name)), globals_(std::make_unique<Globals>()) {}

WaylandIdle::~WaylandIdle() {
    // Destroyed while the display still exists; the flush then sends the destroy requests before
    // the connection closes.
    globals_.reset();
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

std::string WaylandIdle::Name() const {
    // The same preference as in Arm, so the name tells which protocol is in use.
    return std::string(globals_->notifier ? "ext_idle_notifier_v1" : "org_kde_kwin_idle") + " (Wayland, " +
           display_name_ + ")";
}

// Both protocols take the wait as 32 bits of milliseconds.
ui::TimeMs WaylandIdle::LongestWait() const { return UINT32_MAX; }

// Called once, since Globals has room for one notification. It fires again for each idle time, so
// nothing is armed anew after OnActive.
void WaylandIdle::Arm(ui::TimeMs wait, IdleListener& listener) {
    listener_ = &listener;
    Globals& g = *globals_;
    // The wait has to lie between 0 and LongestWait(): 4294967296 ms would wrap to 0.
    const auto ms = static_cast<std::uint32_t>(wait);
    if (g.notifier) {
        g.notification = ext_idle_notifier_v1_get_idle_notification(g.notifier, ms, g.seat);
        ext_idle_notification_v1_add_listener(g.notification, &kNotification, listener_);
    } else {
        g.kde_timeout = org_kde_kwin_idle_get_idle_timeout(g.kde_idle, g.seat, ms);
        org_kde_kwin_idle_timeout_add_listener(g.kde_timeout, &kKdeTimeout, listener_);
    }
    // Requests stay in libwayland's buffer until flushed, and the compositor counts only once it
    // has them.
    wl_display_flush(display_);
}

// A fatal error stays set on the display, so once true this remains true.
bool WaylandIdle::Lost() const { return wl_display_get_error(display_) != 0; }

int WaylandIdle::fd() const { return wl_display_get_fd(display_); }

// A read prepared in libwayland must be finished or cancelled, so this and FinishWait belong on
// either side of one poll.
ui::posix::Pollable::Prepared WaylandIdle::PrepareToWait() { return ui::wayland::PrepareToRead(display_); }

void WaylandIdle::FinishWait(bool readable) { ui::wayland::FinishReading(display_, readable); }

// Handles only events already read and never blocks.
void WaylandIdle::Dispatch() { wl_display_dispatch_pending(display_); }

}  // namespace idle
