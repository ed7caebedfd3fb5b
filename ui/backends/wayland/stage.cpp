#include "ui/backends/wayland/stage.h"

namespace ui::wayland {
namespace {

// A compositor that does not configure a new surface within this many
// round trips never will.
constexpr int kConfigureRounds = 5;

constexpr std::uint32_t kAllEdges = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

}  // namespace

Stage::Stage(DisplayConnection& connection) : connection_(connection) {}

Stage::~Stage() {
    if (viewport_) wp_viewport_destroy(viewport_);
    if (layer_surface_) zwlr_layer_surface_v1_destroy(layer_surface_);
    if (toplevel_) xdg_toplevel_destroy(toplevel_);
    if (xdg_surface_) xdg_surface_destroy(xdg_surface_);
    if (surface_) wl_surface_destroy(surface_);
    content_.reset();
}

base::Result<std::unique_ptr<Stage>> Stage::Open(DisplayConnection& connection, bool takes_keyboard) {
    std::unique_ptr<Stage> stage(new Stage(connection));
    Stage* s = stage.get();
    s->surface_ = wl_compositor_create_surface(connection.compositor());
    static constexpr wl_surface_listener kSurfaceListener = {&Stage::SurfaceEnter,
                                                             [](void*, wl_surface*, wl_output*) {}};
    wl_surface_add_listener(s->surface_, &kSurfaceListener, s);

    if (connection.layer_shell()) {
        s->layer_surface_ = zwlr_layer_shell_v1_get_layer_surface(connection.layer_shell(), s->surface_, nullptr,
                                                                  ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "ombrivel");
        static constexpr zwlr_layer_surface_v1_listener kLayerListener = {&Stage::LayerConfigure, &Stage::LayerClosed};
        zwlr_layer_surface_v1_add_listener(s->layer_surface_, &kLayerListener, s);
        zwlr_layer_surface_v1_set_size(s->layer_surface_, 0, 0);
        zwlr_layer_surface_v1_set_anchor(s->layer_surface_, kAllEdges);
        zwlr_layer_surface_v1_set_exclusive_zone(s->layer_surface_, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            s->layer_surface_, takes_keyboard ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                                              : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    } else {
        s->xdg_surface_ = xdg_wm_base_get_xdg_surface(connection.wm_base(), s->surface_);
        static constexpr xdg_surface_listener kXdgSurfaceListener = {
            [](void* self, xdg_surface*, std::uint32_t serial) {
                auto* stage = static_cast<Stage*>(self);
                stage->Configure(serial, stage->pending_logical_.width, stage->pending_logical_.height);
            }};
        xdg_surface_add_listener(s->xdg_surface_, &kXdgSurfaceListener, s);
        s->toplevel_ = xdg_surface_get_toplevel(s->xdg_surface_);
        static constexpr xdg_toplevel_listener kToplevelListener = {
            [](void* self, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
                static_cast<Stage*>(self)->pending_logical_ = {width, height};
            },
            [](void* self, xdg_toplevel*) { static_cast<Stage*>(self)->closed_ = true; },
            nullptr,  // configure_bounds and wm_capabilities: from versions 4 and 5 on, not bound here
            nullptr};
        xdg_toplevel_add_listener(s->toplevel_, &kToplevelListener, s);
        xdg_toplevel_set_title(s->toplevel_, "Ombrivel");
        xdg_toplevel_set_app_id(s->toplevel_, "ombrivel");
        xdg_toplevel_set_fullscreen(s->toplevel_, nullptr);
    }
    if (connection.viewporter()) s->viewport_ = wp_viewporter_get_viewport(connection.viewporter(), s->surface_);
    wl_surface_commit(s->surface_);  // no buffer before the first configure

    for (int round = 0; round < kConfigureRounds && !s->configured_ && !s->closed_; ++round)
        if (!connection.Roundtrip()) break;
    if (!s->configured_ || s->closed_) return base::make_error("the Wayland compositor did not configure the show");

    s->Fill();
    // Shown, it learns which output it is on, and so its scale.
    for (int round = 0; round < kConfigureRounds && !s->entered_; ++round)
        if (!connection.Roundtrip()) break;
    if (!s->entered_ && connection.outputs().size() == 1) s->scale_ = connection.outputs().front().scale;
    s->area_ =
        common::StageArea(Rect::FromBounds(0, 0, s->logical_.width * s->scale_, s->logical_.height * s->scale_), true);
    s->resized_ = false;
    return stage;
}

// Acknowledges a configure; a size of 0 (the compositor leaves it to us)
// is the output's.
bool Stage::Configure(std::uint32_t serial, int width, int height) {
    if (width <= 0 || height <= 0) {
        const auto& outputs = connection_.outputs();
        if (!outputs.empty()) {
            const Output& o = outputs.front();
            width = o.mode_width / o.scale;
            height = o.mode_height / o.scale;
        }
    }
    if (width <= 0 || height <= 0) return false;
    if (layer_surface_) zwlr_layer_surface_v1_ack_configure(layer_surface_, serial);
    else xdg_surface_ack_configure(xdg_surface_, serial);
    const bool changed = Size{width, height} != logical_;
    logical_ = {width, height};
    if (configured_ && changed) {
        resized_ = true;
        Fill();
    }
    configured_ = true;
    return true;
}

// The stage's transparent content, over the whole configured size.
void Stage::Fill() {
    const Size buffer_size = viewport_ ? Size{1, 1} : logical_;
    content_ = ShmBuffer::Create(connection_.shm(), buffer_size, WL_SHM_FORMAT_ARGB8888);
    if (!content_) return;
    if (viewport_) wp_viewport_set_destination(viewport_, logical_.width, logical_.height);
    wl_surface_attach(surface_, content_->buffer(), 0, 0);
    wl_surface_damage_buffer(surface_, 0, 0, buffer_size.width, buffer_size.height);
    wl_surface_commit(surface_);
}

Stage::Change Stage::TakeChange() {
    if (closed_) return Change::Gone;
    if (!resized_) return Change::Unchanged;
    resized_ = false;
    return area_.Measured({logical_.width * scale_, logical_.height * scale_});
}

void Stage::Commit() { wl_surface_commit(surface_); }

void Stage::LayerConfigure(void* self, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width,
                           std::uint32_t height) {
    static_cast<Stage*>(self)->Configure(serial, static_cast<int>(width), static_cast<int>(height));
}

void Stage::LayerClosed(void* self, zwlr_layer_surface_v1*) { static_cast<Stage*>(self)->closed_ = true; }

void Stage::SurfaceEnter(void* self, wl_surface*, wl_output* output) {
    auto* stage = static_cast<Stage*>(self);
    if (stage->entered_) return;  // the first output it shows on is its own
    if (const Output* o = stage->connection_.FindOutput(output)) {
        stage->scale_ = o->scale;
        stage->entered_ = true;
    }
}

}  // namespace ui::wayland
