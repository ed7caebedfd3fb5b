/*
 * Keeps each window's surface and subsurface by handle, and in order_ the stacking, and turns the
 * rules' requests into Wayland requests. Content and placement take effect at different times: a
 * commit of the window's own surface hides it at once, while positions and stacking stay pending
 * until the stage commits. Move and Restack therefore need a Flush after them; Remap flushes by
 * itself.
 */
#include "ui/backends/wayland/windows.h"

#include <algorithm>

namespace ui::wayland {

WaylandWindows::~WaylandWindows() {
    for (auto& [handle, w] : windows_) {
        presenter_.Forget(handle);
        // The protocol wants a surface's role object destroyed before the surface itself.
        wl_subsurface_destroy(w.subsurface);
        wl_surface_destroy(w.surface);
    }
}

WindowHandle WaylandWindows::Create() {
    Surface w;
    w.surface = wl_compositor_create_surface(connection_.compositor());
    if (!w.surface) return 0;
    w.subsurface = wl_subcompositor_get_subsurface(connection_.subcompositor(), w.surface, stage_.surface());
    // A subsurface starts out synchronized, and its commits would then wait for the stage's.
    wl_subsurface_set_desync(w.subsurface);
    // Handles count up from 1 and are not reused, which leaves 0 free to mean failure or the
    // stage.
    const WindowHandle handle = next_handle_++;
    windows_[handle] = w;
    // The compositor puts a new subsurface above its siblings, so the end of order_ is its true
    // place.
    order_.push_back(handle);
    return handle;
}

void WaylandWindows::Destroy(WindowHandle window) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    presenter_.Forget(window);
    wl_subsurface_destroy(it->second.subsurface);
    wl_surface_destroy(it->second.surface);
    windows_.erase(it);
    std::erase(order_, window);
    stage_.Commit();
}

const WaylandWindows::Surface* WaylandWindows::Find(WindowHandle window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

wl_surface* WaylandWindows::SurfaceOf(WindowHandle window) const {
    const Surface* w = Find(window);
    return w ? w->surface : nullptr;
}

WindowHandle WaylandWindows::WindowOf(const wl_surface* surface) const {
    for (const auto& [handle, w] : windows_)
        if (w.surface == surface) return handle;
    return 0;
}

bool WaylandWindows::Shown(WindowHandle window) const {
    const Surface* w = Find(window);
    return w && w->shown;
}

Rect WaylandWindows::Bounds(WindowHandle window) const {
    const Surface* w = Find(window);
    return w ? w->bounds : Rect{};
}

Point WaylandWindows::ToScreen(WindowHandle window, double x, double y) const {
    // The surface's origin is the window's top-left corner.
    const Point local = stage_.mapping().ToScreen(x, y);
    const Surface* w = Find(window);
    // With the window at (100, 50) and a local point of (15, 30) in device pixels, the result is
    // (115, 80).
    return w ? Point{w->bounds.left + local.x, w->bounds.top + local.y} : local;
}

void WaylandWindows::Remap() {
    for (const auto& [handle, w] : windows_) {
        // Hidden windows are placed too, because Map does not send a position when it shows them
        // later.
        Position(w);
        presenter_.Remap(handle, w.surface, w.bounds, w.shown);
    }
    Flush();
}

void WaylandWindows::Map(WindowHandle window) {
    auto it = windows_.find(window);
    if (it == windows_.end() || it->second.shown) return;
    it->second.shown = true;
    // Nothing shows until the first frame otherwise.
    presenter_.Attach(window, it->second.surface, it->second.bounds);
}

void WaylandWindows::Unmap(WindowHandle window) {
    auto it = windows_.find(window);
    if (it == windows_.end() || !it->second.shown) return;
    it->second.shown = false;
    // Committing a null buffer unmaps the surface but keeps its role, so Map can show the window
    // again.
    wl_surface_attach(it->second.surface, nullptr, 0, 0);
    wl_surface_commit(it->second.surface);
}

void WaylandWindows::Move(WindowHandle window, const Rect& bounds) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    it->second.bounds = bounds;
    // Only the top-left corner goes to the compositor; a new size is merely recorded here.
    Position(it->second);
}

void WaylandWindows::Position(const Surface& w) {
    const Rect place = stage_.mapping().ToSurface(w.bounds);
    wl_subsurface_set_position(w.subsurface, place.left, place.top);
}

// The windows go to the top of ours in the given order, each placed right
// above the one below it.
void WaylandWindows::Restack(const std::vector<WindowHandle>& bottom_first) {
    // With order_ 1, 2, 3 and a request for 3, 1, the loop leaves 2, 3, 1. `first` is then 1, so 3
    // is placed above 2 and 1 above 3.
    for (WindowHandle w : bottom_first)
        if (windows_.count(w)) {
            std::erase(order_, w);
            order_.push_back(w);
        }
    // Unknown handles were skipped but still count in the size. That can only make `first` lower,
    // which places some windows again where they already are; the min keeps the subtraction from
    // wrapping.
    const std::size_t first = order_.size() - std::min(order_.size(), bottom_first.size());
    for (std::size_t i = first; i < order_.size(); ++i) {
        wl_surface* below = i == 0 ? stage_.surface() : windows_.at(order_[i - 1]).surface;
        wl_subsurface_place_above(windows_.at(order_[i]).subsurface, below);
    }
}

// Places and stacking are the stage's state: its commit applies them.
void WaylandWindows::Flush() {
    // The commit has to be queued before the flush, or it would stay in the client's buffer.
    stage_.Commit();
    connection_.Flush();
}

}  // namespace ui::wayland
