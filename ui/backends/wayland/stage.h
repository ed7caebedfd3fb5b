// What of the compositor's screen the core takes for its screen: one
// output, covered by one surface of ours, the stage, into which the
// program's top-level windows go as subsurfaces (the neutral half, its area
// and how it changes, is common::StageArea).
//
//   layer shell   a surface in the overlay layer (namespace "ombrivel") on
//                 the output the compositor chooses (the one the user used
//                 last), anchored to all four edges, exclusive zone -1, the
//                 keyboard its own while the program takes input
//   xdg-shell     where the compositor offers no layer shell (GNOME,
//                 Weston): a fullscreen toplevel
//
// The program's windows stack among themselves as subsurfaces, exactly as
// the window rules ask; the compositor stacks surfaces of one layer in its
// own order, which differs from one compositor to the next.
//
// The stage's own content is one transparent pixel stretched over the
// output (wp_viewporter), or a transparent buffer of the output's size
// where the compositor has no viewporter. The area is the output in device
// pixels: the configured size times the output's scale.
#pragma once

#include <memory>

#include "base/result.h"
#include "ui/backends/common/stage_area.h"
#include "ui/backends/wayland/connection.h"
#include "ui/backends/wayland/shm_buffer.h"

namespace ui::wayland {

class Stage {
public:
    using Change = common::StageArea::Change;

    // Made, configured and shown (with its transparent content), so that
    // its output, and so its scale, are known. Fails when the compositor
    // does not configure it.
    static base::Result<std::unique_ptr<Stage>> Open(DisplayConnection& connection, bool takes_keyboard);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    wl_surface* surface() const { return surface_; }
    const common::StageArea& area() const { return area_; }
    // The scale of the output the stage is on: device pixels per surface unit.
    int scale() const { return scale_; }
    bool OnLayerShell() const { return layer_surface_ != nullptr; }

    // The compositor's news since the last call, if any: a new size (the
    // area follows), or the end (the surface closed: its output went away).
    Change TakeChange();
    // Applies what was asked of the windows inside it (their places and
    // stacking are the stage's state) with the stage's next commit.
    void Commit();

private:
    explicit Stage(DisplayConnection& connection);
    bool Configure(std::uint32_t serial, int width, int height);
    void Fill();
    static void LayerConfigure(void* self, zwlr_layer_surface_v1* surface, std::uint32_t serial, std::uint32_t width,
                               std::uint32_t height);
    static void LayerClosed(void* self, zwlr_layer_surface_v1* surface);
    static void SurfaceEnter(void* self, wl_surface* surface, wl_output* output);

    DisplayConnection& connection_;
    // The stage's surface and what it shows.
    wl_surface* surface_ = nullptr;
    std::unique_ptr<ShmBuffer> content_;
    wp_viewport* viewport_ = nullptr;
    // Its role: a layer surface, or an xdg toplevel.
    zwlr_layer_surface_v1* layer_surface_ = nullptr;
    xdg_surface* xdg_surface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    common::StageArea area_{{}, true};
    int scale_ = 1;
    Size logical_;          // the configured size, in surface units
    Size pending_logical_;  // an xdg configure's size, applied at its xdg_surface.configure
    bool configured_ = false;
    bool entered_ = false;  // the compositor said which output it is on
    bool closed_ = false;
    bool resized_ = false;
};

}  // namespace ui::wayland
