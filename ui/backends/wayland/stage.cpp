/*
 * Turns one Wayland surface into the show's screen and keeps the mapping between its surface units
 * and the core's device pixels. Open makes the surface and its role, waits for the first
 * configured size and shows the transparent content; Settle must follow, since it fixes the screen
 * size and builds the first mapping. Compositor events merely store what was offered and then call
 * Rescale, which does nothing before Settle. After that, a mapping that really differs raises a
 * flag, which TakeChange hands on and lowers.
 */
#include "ui/backends/wayland/stage.h"

#include <algorithm>

#include "ui/backends/posix/clock.h"
#include "ui/backends/wayland/surface_damage.h"

namespace ui::wayland {

const wl_surface_listener Stage::kSurfaceListener = {
    // enter
    [](void* self, wl_surface*, wl_output* output) {
        auto* stage = static_cast<Stage*>(self);
        if (!stage->connection_.outputs().Find(output)) return;
        stage->entered_.insert(output);
        stage->Rescale();
    },
    // leave
    [](void* self, wl_surface*, wl_output* output) {
        auto* stage = static_cast<Stage*>(self);
        stage->entered_.erase(output);
        stage->Rescale();
    },
#ifdef WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION
    // preferred_buffer_scale
    [](void* self, wl_surface*, std::int32_t scale) {
        auto* stage = static_cast<Stage*>(self);
        // A negative scale becomes 0, which DecideScale reads as not said, so it falls back to the
        // outputs' scales.
        stage->preferred_buffer_scale_ = std::clamp(scale, 0, 64);
        stage->Rescale();
    },
    // preferred_buffer_transform: the stage's buffers are never turned
    [](void*, wl_surface*, std::uint32_t) {},
#endif
};

const wp_fractional_scale_v1_listener Stage::kFractionalListener = {
    [](void* self, wp_fractional_scale_v1*, std::uint32_t scale120) {
        auto* stage = static_cast<Stage*>(self);
        // The limit, a scale of 64, is applied while the value is still unsigned, so a huge one
        // cannot turn negative in the cast.
        stage->preferred120_ = static_cast<int>(std::min<std::uint32_t>(scale120, 120 * 64));
        if (!stage->entered_.empty()) stage->preferred_on_output_ = true;
        stage->Rescale();
    },
};

Stage::Stage(DisplayConnection& connection) : connection_(connection) {}

Stage::~Stage() {
    // The listener set in Open holds a bare pointer to this stage, so it is taken out before
    // anything is torn down.
    connection_.outputs().Listen(nullptr);
    role_.reset();  // a role goes before its surface
    if (fractional_) wp_fractional_scale_v1_destroy(fractional_);
    if (viewport_) wp_viewport_destroy(viewport_);
    if (surface_) wl_surface_destroy(surface_);
    content_.reset();
}

base::Result<std::unique_ptr<Stage>> Stage::Open(DisplayConnection& connection, bool takes_keyboard) {
    std::unique_ptr<Stage> stage(new Stage(connection));
    // The listeners keep this bare pointer. It stays good when the unique_ptr is returned, as the
    // object itself does not move.
    Stage* s = stage.get();
    s->surface_ = wl_compositor_create_surface(connection.compositor());
    wl_surface_add_listener(s->surface_, &kSurfaceListener, s);
    if (connection.viewporter()) {
        s->viewport_ = wp_viewporter_get_viewport(connection.viewporter(), s->surface_);
        // A fractional scale is of use only with viewports to show it.
        if (connection.fractional_scale()) {
            s->fractional_ =
                wp_fractional_scale_manager_v1_get_fractional_scale(connection.fractional_scale(), s->surface_);
            wp_fractional_scale_v1_add_listener(s->fractional_, &kFractionalListener, s);
        }
    }
    // Runs for changed outputs too, not just removed ones: a new scale on an entered output has to
    // reach the mapping.
    connection.outputs().Listen([s](const wl_output* output) {
        if (!s->connection_.outputs().Find(output)) s->entered_.erase(output);  // gone
        s->Rescale();
    });
    s->role_ = connection.layer_shell() ? MakeLayerRole(connection, s->surface_, takes_keyboard, *s)
                                        : MakeToplevelRole(connection, s->surface_, *s);
    wl_surface_commit(s->surface_);  // no buffer before the first configure

    // Being closed also ends the wait, so it is told apart from a timeout below.
    const posix::RunEnd end = connection.RunUntil([s] { return s->configured_ || s->closed_; },
                                                  posix::MonotonicNow() + connection.waits().answer_limit_ms);
    if (end != posix::RunEnd::Done) return connection.WaitFailed(end, "the show's surface to be configured");
    if (s->closed_) return base::make_error("the Wayland compositor closed the show's surface at once");
    if (auto filled = s->Fill(); !filled) return filled.error();
    return stage;
}

// Shown, the stage learns which output it is on, and so its scale; a
// compositor that does not say within the limit leaves the likeliest.
posix::RunEnd Stage::Settle(TimeMs limit_ms) {
    if (started_) return posix::RunEnd::Done;
    // The offer is read afresh at each check. With a lone output of scale 2, nothing entered and
    // no fractional scale, DecideScale gives 240 as known, and the wait needs no enter event.
    const posix::RunEnd end = connection_.RunUntil([this] { return DecideScale(Offer()).known || closed_; },
                                                   posix::MonotonicNow() + limit_ms);
    started_ = true;
    // A configured 1280 x 720 at scale 180 (1.5) makes a screen of 1920 x 1080 device pixels,
    // which later changes leave alone.
    mapping_ = StageMapping::AtStart(logical_, DecideScale(Offer()).scale120, viewport_ != nullptr);
    area_ = common::StageArea(Rect::XYWH(0, 0, mapping_.screen().width, mapping_.screen().height), false);
    remapped_ = false;
    return end;
}

// A side of 0 (the compositor leaves it to us) is the output's.
void Stage::Configure(Size size) {
    if (size.width <= 0 || size.height <= 0) {
        if (const Output* home = HomeOutput()) {
            const Size output = home->Logical();
            if (size.width <= 0) size.width = output.width;
            if (size.height <= 0) size.height = output.height;
        }
    }
    if (size.width <= 0 || size.height <= 0) return;  // nothing to take yet
    // The acknowledgement has to come before the commit that answers this configure, which is the
    // one in Fill.
    role_->Acknowledge();
    const bool changed = size != logical_;
    logical_ = size;
    configured_ = true;
    // The first configure draws nothing here: Open calls Fill once its wait is over.
    if (started_ && changed) {
        (void)Fill();  // failing, the old content stays
        Rescale();
    }
}

// The set is ordered by pointer, so with several outputs entered the one returned is arbitrary.
// With none entered it is the connection's first output, and null when there are no outputs.
const Output* Stage::HomeOutput() const {
    for (const wl_output* output : entered_)
        if (const Output* o = connection_.outputs().Find(output)) return o;
    const auto& all = connection_.outputs().all();
    return all.empty() ? nullptr : all.front().get();
}

ScaleOffer Stage::Offer() const {
    ScaleOffer offer;
    offer.fractional = fractional_ != nullptr;
    offer.fractional120 = preferred120_;
    offer.fractional_on_output = preferred_on_output_;
    offer.buffer_scale = preferred_buffer_scale_;
    // Takes the finest scale, so a stage across outputs of scale 1 and 2 offers 2; it stays 0
    // while none is entered.
    for (const wl_output* output : entered_)
        if (const Output* o = connection_.outputs().Find(output))
            offer.entered_scale = std::max(offer.entered_scale, o->scale);
    const Output* home = HomeOutput();
    offer.home_scale = home ? home->scale : 1;
    offer.single_output = connection_.outputs().all().size() == 1;
    return offer;
}

void Stage::Rescale() {
    if (!started_) return;
    // The old screen size is passed on unchanged. A 1280 x 720 screen reconfigured to 640 x 360 at
    // scale 240 still matches exactly and gets buffer scale 2.
    const StageMapping next(mapping_.screen(), logical_, DecideScale(Offer()).scale120, viewport_ != nullptr);
    // Repeated events that lead to the same mapping stop here, so windows are not put up again for
    // nothing.
    if (next == mapping_) return;
    mapping_ = next;
    remapped_ = true;
}

// The stage's transparent content, over the whole configured size. The
// content shown before stays until the new one is up.
base::Result<void> Stage::Fill() {
    if (viewport_ && content_) {  // the one pixel stretched anew
        wp_viewport_set_destination(viewport_, logical_.width, logical_.height);
        wl_surface_commit(surface_);
        return {};
    }
    const Size buffer_size = viewport_ ? Size{1, 1} : logical_;
    auto content = ShmBuffer::Create(connection_.shm(), buffer_size, WL_SHM_FORMAT_ARGB8888);
    // Nothing has been asked of the surface yet, so a failure leaves what it shows untouched.
    if (!content) return content.error();
    // The destination is pending state: it takes effect together with the new buffer at the commit
    // below.
    if (viewport_) wp_viewport_set_destination(viewport_, logical_.width, logical_.height);
    wl_surface_attach(surface_, (*content)->buffer(), 0, 0);
    DamageBuffer(surface_, connection_.compositor_version(), Rect::XYWH(0, 0, buffer_size.width, buffer_size.height));
    wl_surface_commit(surface_);
    content_ = std::move(content).value();
    return {};
}

Stage::Change Stage::TakeChange() {
    // Gone is never used up: once closed, every call returns it, even with a remap pending.
    if (closed_) return Change::Gone;
    if (!remapped_) return Change::Unchanged;
    remapped_ = false;
    return Change::Remapped;
}

// No buffer is attached here, so the stage's own content stays as it was.
void Stage::Commit() { wl_surface_commit(surface_); }

}  // namespace ui::wayland
