// What of the compositor's screen the core takes for its screen: one
// output, covered by one surface of ours, the stage (its role, a layer
// surface or a fullscreen toplevel, in stage_role.h), into which the
// program's top-level windows go as subsurfaces.
//
// The stage keeps the one copy of what the compositor offers for the
// scale: the output it is on (from wl_surface.enter and leave) with that
// output's scale, the preferred buffer scale (wl_surface version 6), and
// the preferred fractional scale where it offers wp_fractional_scale_v1
// (with a viewporter); DecideScale (scale_rule.h) makes the scale of them. From it and the configured size comes the
// StageMapping that windows, buffers and pointer positions all follow; a change of either during the show is one
// Remapped change. The core's screen is the stage's size in device pixels when the show starts, and stays so: the show
// keeps the screen it got at creation (see stage_mapping.h for what a
// later change does).
//
// The stage's own content is one transparent pixel stretched over the
// output (wp_viewporter), or a transparent buffer of its size where the
// compositor has no viewporter.
#pragma once

#include <memory>
#include <set>

#include "base/result.h"
#include "ui/backends/common/stage_area.h"
#include "ui/backends/wayland/connection.h"
#include "ui/backends/wayland/scale_rule.h"
#include "ui/backends/wayland/shm_buffer.h"
#include "ui/backends/wayland/stage_mapping.h"
#include "ui/backends/wayland/stage_role.h"

namespace ui::wayland {

// How long the start waits for the compositor to say which output the
// stage is on (or its preferred scale) before it takes the likeliest one.
constexpr TimeMs kScaleSettleLimitMs = 1000;

class Stage final : private StageRoleEvents {
public:
    enum class Change {
        Unchanged,
        Remapped,  // the scale or the configured size changed: windows and buffers follow the mapping
        Gone,      // the surface was closed (its output went away): the program ends
    };

    // Made, configured and shown (with its transparent content). Fails when
    // the compositor does not configure it in time or shared memory cannot
    // be had.
    static base::Result<std::unique_ptr<Stage>> Open(DisplayConnection& connection, bool takes_keyboard);
    // Waits, once, for the compositor to say the stage's output and scale
    // (`limit_ms` at most; past it the likeliest is taken) and fixes the
    // core's screen: the backend's start does, so that nothing the core
    // asks later waits. How the wait ended: a signal or the connection's
    // end fails the start; a closed stage ends the show at the first wait.
    posix::RunEnd Settle(TimeMs limit_ms);
    ~Stage() override;
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    wl_surface* surface() const { return surface_; }
    const common::StageArea& area() const { return area_; }
    const StageMapping& mapping() const { return mapping_; }
    int scale120() const { return mapping_.scale120(); }
    bool OnLayerShell() const { return role_->IsLayer(); }

    // The compositor's news since the last call, if any.
    Change TakeChange();
    // Applies what was asked of the windows inside it (their places and
    // stacking are the stage's state) with the stage's next commit.
    void Commit();

private:
    explicit Stage(DisplayConnection& connection);
    // --- StageRoleEvents ---
    void Configure(Size size) override;
    void Close() override { closed_ = true; }

    // What the compositor has offered for the stage's scale so far
    // (DecideScale, scale_rule.h, makes the scale of it).
    ScaleOffer Offer() const;
    // The output the stage is on, as far as known.
    const Output* HomeOutput() const;
    void Rescale();
    base::Result<void> Fill();
    static const wl_surface_listener kSurfaceListener;
    static const wp_fractional_scale_v1_listener kFractionalListener;

    DisplayConnection& connection_;
    wl_surface* surface_ = nullptr;
    std::unique_ptr<ShmBuffer> content_;
    wp_viewport* viewport_ = nullptr;
    wp_fractional_scale_v1* fractional_ = nullptr;
    std::unique_ptr<StageRole> role_;

    std::set<const wl_output*> entered_;  // the outputs the compositor says it is on
    int preferred120_ = 0;                // the fractional scale it prefers; 0 until said
    // Said since the stage entered an output: the one said before (KWin says
    // 1 for a surface on no output yet) is no more than a default.
    bool preferred_on_output_ = false;
    int preferred_buffer_scale_ = 0;  // wl_surface.preferred_buffer_scale; 0 until said
    Size logical_;                    // the configured size, in surface units
    StageMapping mapping_;
    common::StageArea area_{{}, false};
    bool started_ = false;  // the screen is fixed: later changes remap
    bool configured_ = false;
    bool closed_ = false;
    bool remapped_ = false;
};

}  // namespace ui::wayland
