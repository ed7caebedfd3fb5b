// The stage as a layer surface in the overlay layer (see stage_role.h).
#include "ui/backends/wayland/stage_role.h"

namespace ui::wayland {
namespace {

constexpr std::uint32_t kAllEdges = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

// Its requests go out in the constructor, but the size, anchors, zone and keyboard setting are
// pending state: they take effect at the surface's next commit, which is left to the owner of the
// surface.
class LayerRole final : public StageRole {
public:
    LayerRole(DisplayConnection& connection, wl_surface* surface, bool takes_keyboard, StageRoleEvents& events)
        : events_(events) {
        // The null output leaves the choice of output to the compositor.
        layer_ = zwlr_layer_shell_v1_get_layer_surface(connection.layer_shell(), surface, nullptr,
                                                       ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "ombrivel");
        zwlr_layer_surface_v1_add_listener(layer_, &kListener, this);
        // Zero by zero asks the compositor to choose the size. The protocol allows that only with
        // opposite edges anchored, so this depends on kAllEdges below.
        zwlr_layer_surface_v1_set_size(layer_, 0, 0);
        zwlr_layer_surface_v1_set_anchor(layer_, kAllEdges);
        // With -1 the surface is not moved aside for panels that reserve space, so it can reach
        // the output's edges.
        zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            layer_, takes_keyboard ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                                   : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    }
    // Only the role object goes here; the wl_surface stays with its owner.
    ~LayerRole() override { zwlr_layer_surface_v1_destroy(layer_); }

    void Acknowledge() override { zwlr_layer_surface_v1_ack_configure(layer_, serial_); }
    bool IsLayer() const override { return true; }

private:
    static const zwlr_layer_surface_v1_listener kListener;

    StageRoleEvents& events_;
    zwlr_layer_surface_v1* layer_ = nullptr;
    std::uint32_t serial_ = 0;
};

const zwlr_layer_surface_v1_listener LayerRole::kListener = {
    [](void* self, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width, std::uint32_t height) {
        auto* role = static_cast<LayerRole*>(self);
        // Stored before Configure is called, so that an Acknowledge made from inside that call
        // already answers this serial.
        role->serial_ = serial;
        role->events_.Configure({static_cast<int>(width), static_cast<int>(height)});
    },
    [](void* self, zwlr_layer_surface_v1*) { static_cast<LayerRole*>(self)->events_.Close(); },
};

}  // namespace

std::unique_ptr<StageRole> MakeLayerRole(DisplayConnection& connection, wl_surface* surface, bool takes_keyboard,
                                         StageRoleEvents& events) {
    return std::make_unique<LayerRole>(connection, surface, takes_keyboard, events);
}

}  // namespace ui::wayland
