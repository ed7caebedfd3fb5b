#include "ui/backends/wayland/presenter.h"

#include "ui/backends/wayland/surface_damage.h"
#include "ui/backends/wayland/windows.h"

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

WindowBuffers::~WindowBuffers() {
    if (viewport) wp_viewport_destroy(viewport);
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

void Presenter::Present(WaylandWindow& window, const Bitmap& frame, const Rect& area) {
    WindowBuffers& w = *window.buffers;
    w.retry_asked = false;
    Fit(w, {frame.width, frame.height});
    const auto write = w.ring.Take(area, frame.Area());
    if (!write) return;  // every buffer held: retried on a release
    if (write->new_slot) {
        auto buffer = ShmBuffer::Create(connection_.shm(), w.buffer_size);
        if (!buffer) {
            w.ring.Clear();
            for (auto& kept : w.buffers) w.retired.push_back(std::move(kept));
            w.buffers.clear();
            fail_(buffer.error().message);
            return;
        }
        // The buffer is the window's: its release goes with the window.
        const std::size_t slot = write->slot;
        (*buffer)->on_release = [this, &w, handle = window.handle, slot] {
            w.ring.Released(slot);
            if (w.ring.Waiting().Empty() || w.retry_asked) return;
            w.retry_asked = true;  // once, however many buffers are let go
            retry_(handle, w.ring.Waiting());
        };
        w.buffers.push_back(std::move(buffer).value());
    }
    const Rect& copy = write->copy;
    CopyOpaque(frame, copy, *w.buffers[write->slot]);

    if (!window.shown) {
        w.unattached = w.unattached.Union(copy);
        return;
    }
    Commit(window, write->slot, copy.Union(w.unattached));
}

bool Presenter::Attach(WaylandWindow& window) {
    WindowBuffers& w = *window.buffers;
    if (!w.ring.Latest()) return false;
    Commit(window, *w.ring.Latest(), Rect::XYWH(0, 0, w.frame_size.width, w.frame_size.height));
    return true;
}

void Presenter::Remap(WaylandWindow& window) {
    WindowBuffers& w = *window.buffers;
    if (w.frame_size == Size{}) return;  // never presented
    const Rect whole = Rect::XYWH(0, 0, w.frame_size.width, w.frame_size.height);
    if (stage_.mapping().BufferSize(w.frame_size) != w.buffer_size) {
        // The buffers no longer fit the buffer scale: new ones, from the
        // frame again. What shows stays up until then.
        Fit(w, w.frame_size);
        retry_(window.handle, whole);
        return;
    }
    if (window.shown && w.ring.Latest()) Commit(window, *w.ring.Latest(), whole);
}

void Presenter::Place(WaylandWindow& window) {
    WindowBuffers& w = *window.buffers;
    const StageMapping& mapping = stage_.mapping();
    const int buffer_scale = mapping.UsesViewport() ? 1 : mapping.BufferScale();
    if (buffer_scale != w.buffer_scale &&
        connection_.compositor_version() >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) {
        wl_surface_set_buffer_scale(window.surface, buffer_scale);
        w.buffer_scale = buffer_scale;
    }
    if (mapping.UsesViewport()) {
        if (!w.viewport) w.viewport = wp_viewporter_get_viewport(connection_.viewporter(), window.surface);
        const Rect place = mapping.ToSurface(window.bounds);
        const Size destination{place.Width(), place.Height()};
        if (destination != w.destination)
            wp_viewport_set_destination(w.viewport, destination.width, destination.height);
        w.destination = destination;
    } else if (w.destination != Size{}) {
        wp_viewport_set_destination(w.viewport, -1, -1);
        w.destination = {};
    }
}

void Presenter::Commit(WaylandWindow& window, std::size_t slot, const Rect& damage) {
    WindowBuffers& w = *window.buffers;
    Place(window);
    wl_surface_attach(window.surface, w.buffers[slot]->buffer(), 0, 0);
    DamageBuffer(window.surface, connection_.compositor_version(), damage);
    wl_surface_commit(window.surface);
    w.ring.Attached(slot);
    w.unattached = {};
    w.retired.clear();  // the new buffer is up: the old ones may go
}

}  // namespace ui::wayland
