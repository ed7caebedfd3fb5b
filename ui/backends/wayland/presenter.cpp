#include "ui/backends/wayland/presenter.h"

namespace ui::wayland {
namespace {

// A buffer's sides are whole multiples of the surface's buffer scale.
Size BufferSizeFor(Size frame, int scale) {
    auto round_up = [scale](int v) { return (v + scale - 1) / scale * scale; };
    return {round_up(frame.width), round_up(frame.height)};
}

// The frame's pixels with their unused top byte set: some compositors
// (Weston 10 with its pixman renderer) read an XRGB8888 buffer's X byte as
// alpha, and a frame's 0x00 there would draw nothing.
void CopyOpaque(const Bitmap& frame, const Rect& area, ShmBuffer& buffer) {
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* from = frame.Row(y) + area.left;
        std::uint32_t* to = buffer.Row(y) + area.left;
        for (int x = 0; x < area.Width(); ++x) to[x] = from[x] | 0xFF000000u;
    }
}

}  // namespace

void Presenter::Present(WindowHandle window, wl_surface* surface, const Bitmap& frame, const Rect& area, bool shown) {
    WindowBuffers& w = windows_[window];
    const Size size{frame.width, frame.height};
    if (size != w.frame_size) {  // a new size: new buffers
        w.buffers.clear();
        w.ring.Clear();
        w.frame_size = size;
    }
    const auto write = w.ring.Take(area, frame.Area());
    if (!write) return;  // every buffer held: retried on a release
    if (write->new_slot) {
        auto buffer = ShmBuffer::Create(shm_, BufferSizeFor(size, scale_));
        if (!buffer) {
            w.ring.Clear();
            w.buffers.clear();
            return;
        }
        const std::size_t slot = write->slot;
        buffer->on_release = [this, window, slot] {
            auto it = windows_.find(window);
            if (it == windows_.end()) return;
            it->second.ring.Released(slot);
            if (!it->second.ring.Waiting().Empty()) retry_(window, it->second.ring.Waiting());
        };
        w.buffers.push_back(std::move(buffer));
    }
    const Rect& copy = write->copy;
    CopyOpaque(frame, copy, *w.buffers[write->slot]);

    if (!shown) {
        w.unattached = w.unattached.Union(copy);
        return;
    }
    Commit(w, write->slot, surface, copy.Union(w.unattached));
}

bool Presenter::Attach(WindowHandle window, wl_surface* surface) {
    auto it = windows_.find(window);
    if (it == windows_.end() || !it->second.ring.Latest()) return false;
    WindowBuffers& w = it->second;
    Commit(w, *w.ring.Latest(), surface, Rect::FromBounds(0, 0, w.frame_size.width, w.frame_size.height));
    return true;
}

void Presenter::Commit(WindowBuffers& w, std::size_t slot, wl_surface* surface, const Rect& damage) {
    wl_surface_attach(surface, w.buffers[slot]->buffer(), 0, 0);
    wl_surface_damage_buffer(surface, damage.left, damage.top, damage.Width(), damage.Height());
    wl_surface_commit(surface);
    w.ring.Attached(slot);
    w.unattached = {};
}

void Presenter::Forget(WindowHandle window) { windows_.erase(window); }

std::size_t Presenter::BufferCount(WindowHandle window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? 0 : it->second.buffers.size();
}

}  // namespace ui::wayland
