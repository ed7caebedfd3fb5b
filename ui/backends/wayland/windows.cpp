/*
 * Keeps each window as a surface with a subsurface on the stage, next to a bottom-first list of
 * the stacking order. Creating and destroying change the map and the list together, so both hold
 * the same handles. Moves and restacking wait for the stage's commit, which Flush makes, while
 * hiding is committed on the window's own surface.
 */
#include "ui/backends/wayland/windows.h"

#include <algorithm>

namespace ui::wayland {

WaylandWindow::~WaylandWindow() {
    // Reset by hand: the member's own destructor would run after this body, when the surface is
    // already destroyed.
    buffers.reset();
    if (subsurface) wl_subsurface_destroy(subsurface);
    if (surface) wl_surface_destroy(surface);
}

WaylandWindows::~WaylandWindows() = default;

WindowHandle WaylandWindows::Create() {
    auto w = std::make_unique<WaylandWindow>();
    w->surface = wl_compositor_create_surface(connection_.compositor());
    if (!w->surface) return 0;
    w->subsurface = wl_subcompositor_get_subsurface(connection_.subcompositor(), w->surface, stage_.surface());
    // A subsurface starts out synchronized, and its commits would then wait for the stage's next
    // one.
    wl_subsurface_set_desync(w->subsurface);
    // Numbers count up from 1, so 0 can mean no window and a destroyed window's handle is not
    // given out again.
    w->handle = next_handle_++;
    const WindowHandle handle = w->handle;
    windows_[handle] = std::move(w);
    order_.push_back(handle);
    return handle;
}

void WaylandWindows::Destroy(WindowHandle window) {
    if (windows_.erase(window) == 0) return;
    std::erase(order_, window);
    stage_.Commit();
}

WaylandWindow* WaylandWindows::Find(WindowHandle window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.get();
}

const WaylandWindow* WaylandWindows::Find(WindowHandle window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.get();
}

WindowHandle WaylandWindows::WindowOf(const wl_surface* surface) const {
    for (const auto& [handle, w] : windows_)
        if (w->surface == surface) return handle;
    return 0;
}

bool WaylandWindows::Shown(WindowHandle window) const {
    const WaylandWindow* w = Find(window);
    return w && w->shown;
}

Rect WaylandWindows::Bounds(WindowHandle window) const {
    const WaylandWindow* w = Find(window);
    return w ? w->bounds : Rect{};
}

Point WaylandWindows::ToScreen(WindowHandle window, double x, double y) const {
    // The surface's origin is the window's top-left corner.
    const Point local = stage_.mapping().ToScreen(x, y);
    // With a scale of 1.5 and an unscaled screen, 10 units into a window whose left is 100 give
    // 100 + 15 = 115.
    const WaylandWindow* w = Find(window);
    return w ? Point{w->bounds.left + local.x, w->bounds.top + local.y} : local;
}

void WaylandWindows::Remap() {
    for (const auto& [handle, w] : windows_) {
        Position(*w);
        presenter_.Remap(*w);
    }
    Flush();
}

void WaylandWindows::Map(WindowHandle window) {
    WaylandWindow* w = Find(window);
    if (!w || w->shown) return;
    w->shown = true;
    // Nothing shows until the first frame otherwise.
    presenter_.Attach(*w);
}

void WaylandWindows::Unmap(WindowHandle window) {
    WaylandWindow* w = Find(window);
    if (!w || !w->shown) return;
    w->shown = false;
    // Committing a null buffer unmaps the surface; the record, its place and its stacking stay for
    // the next Map.
    wl_surface_attach(w->surface, nullptr, 0, 0);
    wl_surface_commit(w->surface);
}

void WaylandWindows::Move(WindowHandle window, const Rect& bounds) {
    WaylandWindow* w = Find(window);
    if (!w) return;
    w->bounds = bounds;
    Position(*w);
}

void WaylandWindows::Position(const WaylandWindow& w) {
    const Rect place = stage_.mapping().ToSurface(w.bounds);
    wl_subsurface_set_position(w.subsurface, place.left, place.top);
}

// The windows go to the top of ours in the given order, each placed right
// above the one below it.
void WaylandWindows::Restack(const std::vector<WindowHandle>& bottom_first) {
    for (WindowHandle w : bottom_first)
        if (windows_.count(w)) {
            std::erase(order_, w);
            order_.push_back(w);
        }
    // With order 1, 2, 3 and a request for 1, 3, the list becomes 2, 1, 3 and first is 1: window 1
    // goes above 2, then 3 above 1. Unknown handles in the request only make first smaller, which
    // places some windows again where they already are; the min keeps the subtraction from
    // wrapping below zero.
    const std::size_t first = order_.size() - std::min(order_.size(), bottom_first.size());
    for (std::size_t i = first; i < order_.size(); ++i) {
        wl_surface* below = i == 0 ? stage_.surface() : windows_.at(order_[i - 1])->surface;
        wl_subsurface_place_above(windows_.at(order_[i])->subsurface, below);
    }
}

// Places and stacking are the stage's state: its commit applies them.
void WaylandWindows::Flush() {
    stage_.Commit();
    connection_.Flush();
}

}  // namespace ui::wayland
