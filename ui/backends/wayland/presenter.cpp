/*
 * Copies frames into shared-memory buffers kept for each window and commits them to its surface.
 * Present takes a slot from the window's ring, fills it, and commits it if the window is shown;
 * Attach and Remap commit the latest slot again. When no slot is free, the released buffer's
 * callback asks through retry_ for the waiting area. Slot numbers index the buffer list, so ring
 * and list must change together.
 */
#include "ui/backends/wayland/presenter.h"

#include "ui/backends/wayland/surface_damage.h"

namespace ui::wayland {
namespace {

// The frame's pixels with their unused top byte set: some compositors
// (Weston 10 with its pixman renderer) read an XRGB8888 buffer's X byte as
// alpha, and a frame's 0x00 there would draw nothing.
void CopyOpaque(const Bitmap& frame, const Rect& area, ShmBuffer& buffer) {
    // Frame and buffer are addressed with the same coordinates, so the area must lie inside both.
    // A pixel of 0x00336699 is written as 0xFF336699.
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* from = frame.Row(y) + area.left;
        std::uint32_t* to = buffer.Row(y) + area.left;
        for (int x = 0; x < area.Width(); ++x) to[x] = from[x] | 0xFF000000u;
    }
}

}  // namespace

// Viewports are raw protocol objects and need destroying by hand; the buffers go with the map.
Presenter::~Presenter() {
    for (auto& [window, w] : windows_)
        if (w.viewport) wp_viewport_destroy(w.viewport);
}

void Presenter::Fit(WindowBuffers& w, Size frame_size) {
    const Size buffer_size = stage_.mapping().BufferSize(frame_size);
    if (frame_size == w.frame_size && buffer_size == w.buffer_size) return;
    // Retired instead of destroyed, because the surface may still be showing one of them; Commit
    // drops them once a new buffer has taken over.
    for (auto& buffer : w.buffers) w.retired.push_back(std::move(buffer));
    w.buffers.clear();
    w.ring.Clear();
    w.frame_size = frame_size;
    w.buffer_size = buffer_size;
}

void Presenter::Present(WindowHandle window, wl_surface* surface, const Rect& bounds, const Bitmap& frame,
                        const Rect& area, bool shown) {
    WindowBuffers& w = windows_[window];
    w.retry_asked = false;
    Fit(w, {frame.width, frame.height});
    const auto write = w.ring.Take(area, frame.Area());
    if (!write) return;  // every buffer held: retried on a release
    if (write->new_slot) {
        auto buffer = ShmBuffer::Create(connection_.shm(), w.buffer_size);
        if (!buffer) {
            // The ring has already counted the slot that got no buffer, so ring and list both
            // start again from empty.
            w.ring.Clear();
            for (auto& kept : w.buffers) w.retired.push_back(std::move(kept));
            w.buffers.clear();
            fail_(buffer.error().message);
            return;
        }
        const std::size_t slot = write->slot;
        (*buffer)->on_release = [this, window, slot] {
            // Looked up by handle at each release, so a window that Forget has erased is passed
            // over.
            auto it = windows_.find(window);
            if (it == windows_.end()) return;
            WindowBuffers& released = it->second;
            released.ring.Released(slot);
            if (released.ring.Waiting().Empty() || released.retry_asked) return;
            // Set before the call, since a Present made from within retry_ clears it again.
            released.retry_asked = true;  // once, however many buffers are let go
            retry_(window, released.ring.Waiting());
        };
        w.buffers.push_back(std::move(buffer).value());
    }
    const Rect& copy = write->copy;
    CopyOpaque(frame, copy, *w.buffers[write->slot]);

    if (!shown) {
        // The compositor has not heard of these pixels yet, so the area is added to the damage of
        // the next shown Present.
        w.unattached = w.unattached.Union(copy);
        return;
    }
    Commit(w, write->slot, surface, bounds, copy.Union(w.unattached));
}

bool Presenter::Attach(WindowHandle window, wl_surface* surface, const Rect& bounds) {
    auto it = windows_.find(window);
    // False means that no buffer is ready to show, so the caller still needs a Present.
    if (it == windows_.end() || !it->second.ring.Latest()) return false;
    WindowBuffers& w = it->second;
    Commit(w, *w.ring.Latest(), surface, bounds, Rect::XYWH(0, 0, w.frame_size.width, w.frame_size.height));
    return true;
}

void Presenter::Remap(WindowHandle window, wl_surface* surface, const Rect& bounds, bool shown) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    WindowBuffers& w = it->second;
    const Rect whole = Rect::XYWH(0, 0, w.frame_size.width, w.frame_size.height);
    if (stage_.mapping().BufferSize(w.frame_size) != w.buffer_size) {
        // The buffers no longer fit the buffer scale: new ones, from the
        // frame again. What shows stays up until then.
        Fit(w, w.frame_size);
        // Fit has emptied the ring, so there is no latest slot to commit and the whole frame must
        // be presented again, even for a hidden window.
        retry_(window, whole);
        return;
    }
    // The pixels are unchanged, but a new scale or destination takes effect only with a commit.
    if (shown && w.ring.Latest()) Commit(w, *w.ring.Latest(), surface, bounds, whole);
}

void Presenter::Place(WindowBuffers& w, wl_surface* surface, const Rect& bounds) {
    const StageMapping& mapping = stage_.mapping();
    // With a viewport the destination alone sets the surface's size, so the buffer scale stays at
    // 1.
    const int buffer_scale = mapping.UsesViewport() ? 1 : mapping.BufferScale();
    if (buffer_scale != w.buffer_scale &&
        connection_.compositor_version() >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) {
        wl_surface_set_buffer_scale(surface, buffer_scale);
        w.buffer_scale = buffer_scale;
    }
    if (mapping.UsesViewport()) {
        // A surface may have only one viewport at a time, so it is made once and kept, even while
        // unused.
        if (!w.viewport) w.viewport = wp_viewporter_get_viewport(connection_.viewporter(), surface);
        const Rect place = mapping.ToSurface(bounds);
        const Size destination{place.Width(), place.Height()};
        if (destination != w.destination)
            wp_viewport_set_destination(w.viewport, destination.width, destination.height);
        w.destination = destination;
    } else if (w.destination != Size{}) {
        // A destination of -1, -1 unsets it, and the size follows from the buffer and its scale
        // again.
        wp_viewport_set_destination(w.viewport, -1, -1);
        w.destination = {};
    }
}

void Presenter::Commit(WindowBuffers& w, std::size_t slot, wl_surface* surface, const Rect& bounds,
                       const Rect& damage) {
    // Scale and destination are pending state like the buffer, so they are set before the commit
    // and all change in one step.
    Place(w, surface, bounds);
    wl_surface_attach(surface, w.buffers[slot]->buffer(), 0, 0);
    DamageBuffer(surface, connection_.compositor_version(), damage);
    wl_surface_commit(surface);
    w.ring.Attached(slot);
    w.unattached = {};
    w.retired.clear();  // the new buffer is up: the old ones may go
}

void Presenter::Forget(WindowHandle window) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    if (it->second.viewport) wp_viewport_destroy(it->second.viewport);
    windows_.erase(it);
}

std::size_t Presenter::BufferCount(WindowHandle window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? 0 : it->second.buffers.size();
}

}  // namespace ui::wayland
