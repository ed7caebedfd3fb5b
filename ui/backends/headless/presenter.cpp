/*
 * Keeps a copy of the last picture presented for each window and composes snapshots from these
 * copies on request. Present updates the copy, Forget drops it, and both snapshot methods share
 * Draw, which paints a window and then its visible children recursively. Positions and visibility
 * are read from the window table at that moment, so a snapshot follows moves without a new
 * present.
 */
#include "ui/backends/headless/presenter.h"

#include <cstring>

namespace ui::headless {
namespace {

constexpr std::uint32_t kHostFill = 0x00808080;  // a host window's own background: mid grey

}  // namespace

void FramePresenter::Present(WindowHandle window, const Bitmap& frame, const Rect& area) {
    if (!windows_.Find(window)) return;
    Bitmap& surface = surfaces_[window];
    // A first present also lands here, as the new entry starts as an empty bitmap. Past this test
    // both bitmaps have the same size, so clipping to the frame keeps the row copies inside both.
    if (surface.width != frame.width || surface.height != frame.height) {
        surface = frame;  // a new size: the whole frame, whatever part was asked
        return;
    }
    const Rect r = area.Intersect(frame.Area());
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(surface.Row(y) + r.left, frame.Row(y) + r.left, static_cast<std::size_t>(r.Width()) * 4);
}

void FramePresenter::Forget(WindowHandle window) { surfaces_.erase(window); }

Bitmap FramePresenter::Snapshot() const {
    Bitmap screen(screen_.width, screen_.height);
    for (WindowHandle h : windows_.VisibleStack()) {
        const Rect& bounds = windows_.Find(h)->bounds;
        Draw(screen, h, {bounds.left, bounds.top}, screen.Area());
    }
    return screen;
}

Bitmap FramePresenter::SnapshotWindow(WindowHandle window) const {
    const WindowRecord* w = windows_.Find(window);
    if (!w) return {};
    Bitmap out(w->bounds.Width(), w->bounds.Height());
    Draw(out, window, {0, 0}, out.Area());
    return out;
}

void FramePresenter::Draw(Bitmap& target, WindowHandle window, Point origin, const Rect& clip) const {
    const WindowRecord& w = *windows_.Find(window);
    const Rect area = Rect::XYWH(origin.x, origin.y, w.bounds.Width(), w.bounds.Height()).Intersect(clip);
    if (area.Empty()) return;
    const Bitmap* surface = nullptr;  // another program's window shows only its own background
    if (auto kept = surfaces_.find(window); w.ours && kept != surfaces_.end()) surface = &kept->second;
    const std::uint32_t fill = w.ours ? 0 : kHostFill;
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint32_t* out = target.Row(y);
        for (int x = area.left; x < area.right; ++x) {
            const int sx = x - origin.x, sy = y - origin.y;
            // A window larger than its last frame shows 0 beyond it: a frame 200 wide in a window
            // 300 wide leaves columns 200 to 299 at 0.
            out[x] = (surface && sx < surface->width && sy < surface->height) ? surface->At(sx, sy) : fill;
        }
    }
    // Children come after their parent's pixels and so cover them. Passing area as the clip cuts
    // each child at the edges of all its ancestors.
    for (WindowHandle h : windows_.VisibleChildren(window)) {
        const Rect& bounds = windows_.Find(h)->bounds;
        Draw(target, h, {origin.x + bounds.left, origin.y + bounds.top}, area);
    }
}

}  // namespace ui::headless
