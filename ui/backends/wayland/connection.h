// The connection to the Wayland compositor: opened once, with the globals
// the backend uses bound, closed on destruction, and told apart from a
// connection the compositor closed under us.
//
// Globals: wl_compositor, wl_subcompositor and wl_shm (required);
// zwlr_layer_shell_v1 (the show's stage where the compositor offers it),
// xdg_wm_base (the stage elsewhere), wp_viewporter, the wl_outputs with
// their scales, and the first wl_seat.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "ui/backends/wayland/protocols.h"

namespace ui::wayland {

struct Output {
    wl_output* output = nullptr;
    std::uint32_t name = 0;  // the registry's name of the global
    int scale = 1;
    int mode_width = 0, mode_height = 0;  // the current mode, in device pixels
};

class DisplayConnection {
public:
    // `name` empty: the WAYLAND_DISPLAY variable. Fails when no compositor
    // answers there, or it lacks what the show needs.
    static base::Result<std::unique_ptr<DisplayConnection>> Open(const std::string& name = {});
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    wl_display* display() const { return display_; }
    int fd() const { return wl_display_get_fd(display_); }
    // The compositor is gone (or ended our connection for an error of
    // ours); nothing more can be asked of it.
    bool Lost() const { return wl_display_get_error(display_) != 0; }
    // Waits until the compositor has handled every request made so far and
    // sent what they caused (the listeners have run); false when lost.
    bool Roundtrip();

    wl_compositor* compositor() const { return compositor_; }
    wl_subcompositor* subcompositor() const { return subcompositor_; }
    wl_shm* shm() const { return shm_; }
    zwlr_layer_shell_v1* layer_shell() const { return layer_shell_; }
    xdg_wm_base* wm_base() const { return wm_base_; }
    wp_viewporter* viewporter() const { return viewporter_; }
    wl_seat* seat() const { return seat_; }
    // What the seat has (WL_SEAT_CAPABILITY_*), as the compositor said last;
    // the compositor says it as soon as the seat is bound, before anyone
    // could listen, so it is kept here. `listener` hears every change from
    // now on (and is called at once with the capabilities known).
    std::uint32_t seat_capabilities() const { return seat_capabilities_; }
    void ListenToSeat(std::function<void(std::uint32_t capabilities)> listener);
    const std::vector<Output>& outputs() const { return outputs_; }
    const Output* FindOutput(const wl_output* output) const;

    // The registry's listener.
    static void Global(void* self, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    static void GlobalRemove(void* self, wl_registry* registry, std::uint32_t name);

private:
    explicit DisplayConnection(wl_display* display) : display_(display) {}
    static void OutputScale(void* self, wl_output* output, std::int32_t factor);
    static void OutputMode(void* self, wl_output* output, std::uint32_t flags, std::int32_t width, std::int32_t height,
                           std::int32_t refresh);
    Output* MutableOutput(const wl_output* output);

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_subcompositor* subcompositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    zwlr_layer_shell_v1* layer_shell_ = nullptr;
    xdg_wm_base* wm_base_ = nullptr;
    wp_viewporter* viewporter_ = nullptr;
    wl_seat* seat_ = nullptr;
    std::uint32_t seat_capabilities_ = 0;
    std::function<void(std::uint32_t)> seat_listener_;
    std::vector<Output> outputs_;
};

}  // namespace ui::wayland
