/*
 * Opens the Wayland connection in two round trips: in the first the registry's announcements make
 * Global bind what the backend uses, in the second the bound objects report their first state.
 * Both waits go through Sync and the connection's own loop, and WaitFailed turns a bad end into an
 * error. The loop calls back through Events, which reads the socket, dispatches to the listeners
 * and lets the EventMeaning translate what they recorded. Listeners hold the connection's address
 * as user data, so the object must not move while it lives.
 */
#include "ui/backends/wayland/connection.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ui/backends/posix/clock.h"
#include "ui/backends/wayland/display_reading.h"

namespace ui::wayland {
namespace {

// The versions the backend knows. wl_compositor 4 brings damage_buffer, 5
// only asks that attach's offsets be 0 (ours always are), 6 the surface's
// preferred buffer scale and transform, where libwayland knows them
// (1.22): the stage listens to both. wl_seat 5 brings the keyboard's
// repeat information and the devices' release.
#ifdef WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION
constexpr std::uint32_t kCompositorVersion = 6;
#else
constexpr std::uint32_t kCompositorVersion = 5;
#endif
constexpr std::uint32_t kLayerShellVersion = 4;
constexpr std::uint32_t kSeatVersion = 5;

// `version` must not exceed what the compositor offered for `name`: a higher one is a protocol
// error, which ends the connection. Callers pass 1 or the lower of the offered and known versions.
template <class T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t version) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, version));
}

// libwayland-client says why it ended a connection (a protocol error's
// message) only through its log; its default log prints to standard error.
// The last message is kept instead, so that the program says it once, in
// its own line (ProtocolError). The log has no user data: the message is
// the process's, as libwayland's log handler itself is.
std::string& LastLibraryMessage() {
    static std::string message;
    return message;
}

void KeepLibraryMessage(const char* format, va_list arguments) {
    // A message longer than 511 characters is cut; vsnprintf still ends it with a null.
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    std::string& kept = LastLibraryMessage();
    kept = text;
    while (!kept.empty() && (kept.back() == '\n' || kept.back() == ' ')) kept.pop_back();
}

// Whole seconds get no fraction, others one decimal: 5000 gives "5 s", 1500 gives "1.5 s".
std::string SecondsText(TimeMs ms) {
    char text[32];
    if (ms % 1000 == 0) std::snprintf(text, sizeof text, "%lld s", static_cast<long long>(ms / 1000));
    else std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(ms) / 1000.0);
    return text;
}

}  // namespace

const wl_registry_listener DisplayConnection::kRegistryListener = {&DisplayConnection::Global,
                                                                   &DisplayConnection::GlobalRemove};

// The empty name handler has to be there: a seat bound at version 2 or later sends its name, and
// libwayland aborts the process on an event whose listener entry is null.
const wl_seat_listener DisplayConnection::kSeatListener = {
    [](void* self, wl_seat*, std::uint32_t capabilities) {
        auto* connection = static_cast<DisplayConnection*>(self);
        connection->seat_capabilities_ = capabilities;
        if (connection->seat_listener_) connection->seat_listener_(capabilities);
    },
    [](void*, wl_seat*, const char*) {},
};

base::Result<std::unique_ptr<DisplayConnection>> DisplayConnection::Open(const std::string& name, const Waits& waits) {
    // Set before connecting, so that what libwayland logs during the connect is kept as well.
    wl_log_set_handler_client(&KeepLibraryMessage);
    wl_display* display = wl_display_connect(name.empty() ? nullptr : name.c_str());
    if (!display) {
        // Saved first, because the calls that build the message may change errno.
        const int error = errno;
        // Names the socket libwayland tried: without a given name it reads WAYLAND_DISPLAY, and
        // takes wayland-0 when that is unset.
        const char* shown = name.empty() ? std::getenv("WAYLAND_DISPLAY") : name.c_str();
        return base::make_error(std::string("cannot connect to the Wayland compositor '") +
                                (shown ? shown : "wayland-0") + "'" +
                                (error == EMFILE ? ": no file descriptor left" : ""));
    }
    // The object owns `display` from here on, so each early return below disconnects it and
    // releases what was bound so far.
    std::unique_ptr<DisplayConnection> connection(new DisplayConnection(display, waits));
    connection->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(connection->registry_, &kRegistryListener, connection.get());
    // The first answer brings the globals, the second what the bound ones
    // tell at once (the outputs' scales and modes, the seat's devices).
    for (const char* what : {"its globals", "its outputs"})
        if (const posix::RunEnd end = connection->Sync(); end != posix::RunEnd::Done)
            return connection->WaitFailed(end, what);
    // The first round trip has announced the globals present at the start, so a null pointer here
    // means that the compositor did not offer that one.
    if (!connection->compositor_ || !connection->subcompositor_ || !connection->shm_)
        return base::make_error("the Wayland compositor lacks wl_compositor, wl_subcompositor or wl_shm");
    if (!connection->layer_shell_ && !connection->wm_base_)
        return base::make_error("the Wayland compositor offers neither the layer shell nor xdg-shell");
    return connection;
}

DisplayConnection::~DisplayConnection() {
    // Cleared by hand, since the member itself is destroyed only after this body, when the display
    // its proxies belong to is already gone. For the same reason the disconnect comes last.
    outputs_.Clear();
    if (seat_) {
        // The release request, which tells the compositor, exists from version 5; for an older
        // seat only the proxy on our side can be destroyed.
        if (seat_version_ >= WL_SEAT_RELEASE_SINCE_VERSION) wl_seat_release(seat_);
        else wl_seat_destroy(seat_);
    }
    if (fractional_scale_) wp_fractional_scale_manager_v1_destroy(fractional_scale_);
    if (viewporter_) wp_viewporter_destroy(viewporter_);
    if (wm_base_) xdg_wm_base_destroy(wm_base_);
    if (layer_shell_) zwlr_layer_shell_v1_destroy(layer_shell_);
    if (shm_) wl_shm_destroy(shm_);
    if (subcompositor_) wl_subcompositor_destroy(subcompositor_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (registry_) wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

std::optional<std::string> DisplayConnection::ProtocolError() const {
    // Any other error, such as a closed socket, has no refused request behind it to report.
    if (wl_display_get_error(display_) != EPROTO) return std::nullopt;
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
    std::string line = std::string("the Wayland compositor ended the connection for an error in a request of ours: ") +
                       (interface ? interface->name : "an object") + " error " + std::to_string(code);
    // libwayland logged "interface@id: error code: message".
    const std::string& logged = LastLibraryMessage();
    // Cuts the log line down to its message: with code 3, "wl_surface@7: error 3: bad size" leaves
    // "bad size". If the last logged line was a different one, the marker is not found and the
    // line ends with the code.
    const std::string marker = ": error " + std::to_string(code) + ": ";
    if (const auto at = logged.find(marker); at != std::string::npos)
        line += " (" + logged.substr(at + marker.size()) + ")";
    return line;
}

posix::RunEnd DisplayConnection::Sync() {
    bool answered = false;
    static constexpr wl_callback_listener kAnswered = {
        [](void* flag, wl_callback*, std::uint32_t) { *static_cast<bool*>(flag) = true; }};
    wl_callback* callback = wl_display_sync(display_);
    wl_callback_add_listener(callback, &kAnswered, &answered);
    // The limit counts anew for each call, so with 5000 ms the two round trips in Open may take
    // nearly 10 s together.
    const posix::RunEnd end = RunUntil([&] { return answered; }, posix::MonotonicNow() + waits_.answer_limit_ms);
    // Needed after a failed wait too: a late answer would otherwise write through the pointer to
    // `answered`, which ends with this call.
    wl_callback_destroy(callback);
    return end;
}

base::Error DisplayConnection::WaitFailed(posix::RunEnd end, const std::string& waiting_for) const {
    switch (end) {
    case posix::RunEnd::Signalled: return base::make_error("asked to end while waiting for the Wayland compositor");
    case posix::RunEnd::DeadlinePassed:
        return base::make_error("the Wayland compositor did not answer within " + SecondsText(waits_.answer_limit_ms) +
                                " (waiting for " + waiting_for + ")");
    // Done is no failure and Open never passes it; it shares the general message below.
    case posix::RunEnd::Lost:
    case posix::RunEnd::Done: break;
    }
    return base::make_error(ProtocolError().value_or("the Wayland compositor ended the connection"));
}

// The call returns the number of events dispatched, so 0 is a success and only -1 means an error.
bool DisplayConnection::DispatchQueued() { return wl_display_dispatch_pending(display_) >= 0; }

// What was read is dispatched (the listeners record it), then the backend
// makes the core's events of it.
void DisplayConnection::Events::TakeEvents(std::vector<NativeEvent>& out) {
    // After a failed dispatch nothing is translated; the loop can see the loss through Lost().
    if (connection.DispatchQueued() && meaning) meaning->Translate(out);
}

posix::Pollable::Prepared DisplayConnection::Events::PrepareToWait() { return PrepareToRead(connection.display_); }

// WaitOnce calls this for every wait that was prepared, with `readable` false when the poll timed
// out or was skipped because another source had events. The prepared read must be ended in those
// cases too.
void DisplayConnection::Events::FinishWait(bool readable) { FinishReading(connection.display_, readable); }

void DisplayConnection::Flush() { wl_display_flush(display_); }

// Runs for each global announced, at the start or later. The null checks keep the first of each
// kind, since a second bind would overwrite the pointer and leak the first proxy; outputs are the
// exception, and each one is added.
void DisplayConnection::Global(void* self, wl_registry* registry, std::uint32_t name, const char* interface,
                               std::uint32_t version) {
    auto* c = static_cast<DisplayConnection*>(self);
    const std::string_view what = interface;
    if (what == wl_compositor_interface.name && !c->compositor_) {
        // With 5 known, an offer of 4 binds 4 and an offer of 6 binds 5.
        c->compositor_version_ = std::min(version, kCompositorVersion);
        c->compositor_ = Bind<wl_compositor>(registry, name, &wl_compositor_interface, c->compositor_version_);
    } else if (what == wl_subcompositor_interface.name && !c->subcompositor_) {
        c->subcompositor_ = Bind<wl_subcompositor>(registry, name, &wl_subcompositor_interface, 1);
    } else if (what == wl_shm_interface.name && !c->shm_) {
        c->shm_ = Bind<wl_shm>(registry, name, &wl_shm_interface, 1);
    } else if (what == zwlr_layer_shell_v1_interface.name && !c->layer_shell_) {
        c->layer_shell_ = Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface,
                                                    std::min(version, kLayerShellVersion));
    } else if (what == xdg_wm_base_interface.name && !c->wm_base_) {
        c->wm_base_ = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, 1);
        // A compositor may take a client that leaves pings unanswered for hung. The listener is
        // static because libwayland keeps the pointer to it, not a copy.
        static constexpr xdg_wm_base_listener kPong = {
            [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }};
        xdg_wm_base_add_listener(c->wm_base_, &kPong, nullptr);
    } else if (what == wp_viewporter_interface.name && !c->viewporter_) {
        c->viewporter_ = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, 1);
    } else if (what == wp_fractional_scale_manager_v1_interface.name && !c->fractional_scale_) {
        c->fractional_scale_ =
            Bind<wp_fractional_scale_manager_v1>(registry, name, &wp_fractional_scale_manager_v1_interface, 1);
    } else if (what == wl_seat_interface.name && !c->seat_) {
        c->seat_version_ = std::min(version, kSeatVersion);
        c->seat_ = Bind<wl_seat>(registry, name, &wl_seat_interface, c->seat_version_);
        // For a seat bound during Open's first round trip, the capabilities arrive by the end of
        // the second.
        wl_seat_add_listener(c->seat_, &kSeatListener, c);
    } else if (what == wl_output_interface.name) {
        c->outputs_.Add(registry, name, version);
    }
}

// `name` can be that of any global, not just an output's; the other bound objects stay until the
// destructor.
void DisplayConnection::GlobalRemove(void* self, wl_registry*, std::uint32_t name) {
    static_cast<DisplayConnection*>(self)->outputs_.Remove(name);
}

// Without a seat, or before it has reported, the immediate call passes 0. An empty function ends
// the reports.
void DisplayConnection::ListenToSeat(std::function<void(std::uint32_t capabilities)> listener) {
    seat_listener_ = std::move(listener);
    if (seat_listener_) seat_listener_(seat_capabilities_);
}

}  // namespace ui::wayland
