// The connection to the Wayland compositor: opened once, with the globals
// the backend uses bound, closed on destruction, and told apart from a
// connection the compositor closed under us or ended for an error of ours.
//
// Globals: wl_compositor, wl_subcompositor and wl_shm (required);
// zwlr_layer_shell_v1 (the show's stage where the compositor offers it),
// xdg_wm_base (the stage elsewhere), wp_viewporter and
// wp_fractional_scale_manager_v1 (exact pictures at any scale), the
// outputs (outputs.h), and the first wl_seat. Each is bound at the lower
// of its offered version and the one the backend knows; requests newer
// than the bound version are never sent.
//
// The connection keeps the backend's one loop (posix::EventLoop, over its
// socket as the event source and the termination signals' pipe): the
// start's waits are that loop's RunUntil with a deadline, and the backend's
// run loop is its Wait. A compositor that never answers cannot hang the
// program, and a signal ends any wait at once. Until the backend gives it
// its EventMeaning, the loop only dispatches.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "ui/backends/posix/event_loop.h"
#include "ui/backends/posix/event_source.h"
#include "ui/backends/posix/termination_signals.h"
#include "ui/backends/wayland/outputs.h"
#include "ui/backends/wayland/protocols.h"
#include "ui/types.h"

namespace ui::wayland {

// How long the compositor may take to answer before the start gives up.
constexpr TimeMs kAnswerLimitMs = 5000;

// What the backend makes of what the compositor sent: the core's events.
class EventMeaning {
public:
    virtual ~EventMeaning() = default;
    // After a dispatch: appends one meaningful event's worth of what the
    // listeners recorded (see posix::EventSource::TakeEvents).
    virtual void Translate(std::vector<NativeEvent>& out) = 0;
    // When something of the backend's own comes due (a held key's repeat).
    virtual std::optional<TimeMs> NextDue() const = 0;
    // The backend found that the show cannot go on: the loop ends as for
    // a lost connection.
    virtual bool Failed() const = 0;
};

class DisplayConnection {
public:
    struct Waits {
        posix::TerminationSignals* signals = nullptr;  // a signal that came ends a wait
        TimeMs answer_limit_ms = kAnswerLimitMs;
    };
    // `name` empty: the WAYLAND_DISPLAY variable (a name in XDG_RUNTIME_DIR,
    // or an absolute path). Fails when no compositor answers there in
    // time, or it lacks what the show needs, or a signal came.
    static base::Result<std::unique_ptr<DisplayConnection>> Open(const std::string& name, const Waits& waits);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    wl_display* display() const { return display_; }
    int fd() const { return wl_display_get_fd(display_); }
    // The compositor is gone, or ended our connection for an error of ours;
    // nothing more can be asked of it.
    bool Lost() const { return wl_display_get_error(display_) != 0; }
    // When the connection was ended for an error of ours (the compositor
    // refused a request): which, as one line. Nothing otherwise.
    std::optional<std::string> ProtocolError() const;

    // Reads and dispatches what the compositor sends until `done` holds
    // (at once when it holds already), a termination signal comes, the
    // connection is lost, or `deadline` (MonotonicNow clock) passes.
    posix::RunEnd RunUntil(const std::function<bool()>& done, TimeMs deadline) {
        return loop_.RunUntil(done, deadline);
    }
    // Waits until the compositor has handled every request made so far
    // and sent what they caused (the listeners have run), within the
    // answer limit.
    posix::RunEnd Sync();
    // The error a failed wait becomes, for the start's waits.
    base::Error WaitFailed(posix::RunEnd end, const std::string& waiting_for) const;
    const Waits& waits() const { return waits_; }

    // The backend's one loop; `meaning` (null: none) from now on makes the
    // core's events of what is dispatched. The backend keeps it alive.
    posix::EventLoop& loop() { return loop_; }
    void SetMeaning(EventMeaning* meaning) { events_.meaning = meaning; }

    // Dispatches what was read; false when the connection is lost.
    bool DispatchQueued();
    // Sends what is buffered; what the socket cannot take now stays buffered
    // and goes with the next wait (which then waits until it can).
    void Flush();

    wl_compositor* compositor() const { return compositor_; }
    std::uint32_t compositor_version() const { return compositor_version_; }
    wl_subcompositor* subcompositor() const { return subcompositor_; }
    wl_shm* shm() const { return shm_; }
    zwlr_layer_shell_v1* layer_shell() const { return layer_shell_; }
    xdg_wm_base* wm_base() const { return wm_base_; }
    wp_viewporter* viewporter() const { return viewporter_; }
    wp_fractional_scale_manager_v1* fractional_scale() const { return fractional_scale_; }
    wl_seat* seat() const { return seat_; }
    std::uint32_t seat_version() const { return seat_version_; }
    // What the seat has (WL_SEAT_CAPABILITY_*), as the compositor said last;
    // the compositor says it as soon as the seat is bound, before anyone
    // could listen, so it is kept here. `listener` hears every change from
    // now on (and is called at once with the capabilities known).
    std::uint32_t seat_capabilities() const { return seat_capabilities_; }
    void ListenToSeat(std::function<void(std::uint32_t capabilities)> listener);
    Outputs& outputs() { return outputs_; }
    const Outputs& outputs() const { return outputs_; }

private:
    // The connection as the loop's event source.
    struct Events final : posix::EventSource {
        explicit Events(DisplayConnection& c) : connection(c) {}
        int fd() const override { return connection.fd(); }
        bool Lost() const override { return connection.Lost() || (meaning && meaning->Failed()); }
        void TakeEvents(std::vector<NativeEvent>& out) override;
        Prepared PrepareToWait() override;
        void FinishWait(bool readable) override;
        std::optional<TimeMs> NextDue() const override { return meaning ? meaning->NextDue() : std::nullopt; }
        DisplayConnection& connection;
        EventMeaning* meaning = nullptr;
    };

    DisplayConnection(wl_display* display, const Waits& waits)
        : display_(display), waits_(waits), events_(*this), loop_(events_, waits.signals) {}
    static void Global(void* self, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    static void GlobalRemove(void* self, wl_registry* registry, std::uint32_t name);
    static const wl_registry_listener kRegistryListener;
    static const wl_seat_listener kSeatListener;

    wl_display* display_;
    Waits waits_;
    Events events_;
    posix::EventLoop loop_;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    std::uint32_t compositor_version_ = 0;
    wl_subcompositor* subcompositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    zwlr_layer_shell_v1* layer_shell_ = nullptr;
    xdg_wm_base* wm_base_ = nullptr;
    wp_viewporter* viewporter_ = nullptr;
    wp_fractional_scale_manager_v1* fractional_scale_ = nullptr;
    wl_seat* seat_ = nullptr;
    std::uint32_t seat_version_ = 0;
    std::uint32_t seat_capabilities_ = 0;
    std::function<void(std::uint32_t)> seat_listener_;
    Outputs outputs_;
};

}  // namespace ui::wayland
