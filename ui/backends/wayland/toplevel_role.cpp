// The stage as a fullscreen xdg toplevel (see stage_role.h).
#include "ui/backends/wayland/stage_role.h"

namespace ui::wayland {
namespace {

// Asks the compositor for a fullscreen window and passes its answers to the stage. The constructor
// only sends requests; the first configure follows the stage's commit without a buffer. A
// configure comes in two steps: the toplevel event leaves a size in pending_, then the xdg_surface
// event hands it to the stage, which calls back into Acknowledge if it takes it.
class ToplevelRole final : public StageRole {
public:
    ToplevelRole(DisplayConnection& connection, wl_surface* surface, StageRoleEvents& events) : events_(events) {
        xdg_surface_ = xdg_wm_base_get_xdg_surface(connection.wm_base(), surface);
        xdg_surface_add_listener(xdg_surface_, &kSurfaceListener, this);
        toplevel_ = xdg_surface_get_toplevel(xdg_surface_);
        xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
        xdg_toplevel_set_title(toplevel_, "Ombrivel");
        xdg_toplevel_set_app_id(toplevel_, "ombrivel");
        // A null output leaves the choice of output to the compositor.
        xdg_toplevel_set_fullscreen(toplevel_, nullptr);
    }
    ~ToplevelRole() override {
        // xdg-shell wants the toplevel destroyed before its xdg_surface.
        xdg_toplevel_destroy(toplevel_);
        xdg_surface_destroy(xdg_surface_);
    }

    void Acknowledge() override { xdg_surface_ack_configure(xdg_surface_, serial_); }
    bool IsLayer() const override { return false; }

private:
    static const xdg_surface_listener kSurfaceListener;
    static const xdg_toplevel_listener kToplevelListener;

    StageRoleEvents& events_;
    xdg_surface* xdg_surface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    std::uint32_t serial_ = 0;
    Size pending_;  // the toplevel's configure, taken at its xdg_surface.configure
};

const xdg_surface_listener ToplevelRole::kSurfaceListener = {[](void* self, xdg_surface*, std::uint32_t serial) {
    auto* role = static_cast<ToplevelRole*>(self);
    // Stored first: Configure calls Acknowledge before it returns, which would otherwise send the
    // previous serial.
    role->serial_ = serial;
    role->events_.Configure(role->pending_);
}};

const xdg_toplevel_listener ToplevelRole::kToplevelListener = {
    [](void* self, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
        // A side of 0 is kept as it is: for 0 x 1080 the stage fills in only the width, from its
        // output.
        static_cast<ToplevelRole*>(self)->pending_ = {width, height};
    },
    [](void* self, xdg_toplevel*) { static_cast<ToplevelRole*>(self)->events_.Close(); },
    nullptr,  // configure_bounds and wm_capabilities: from versions 4 and 5 on, not bound here
    nullptr,
};

}  // namespace

std::unique_ptr<StageRole> MakeToplevelRole(DisplayConnection& connection, wl_surface* surface,
                                            StageRoleEvents& events) {
    return std::make_unique<ToplevelRole>(connection, surface, events);
}

}  // namespace ui::wayland
