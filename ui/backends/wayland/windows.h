// The program's windows on Wayland: each a surface of its own, placed in
// the stage as a subsurface (desynchronized: its frames go up as they are
// committed), and shown, hidden, moved and stacked as the window rules
// (common/window_rules.h) ask. A window shows when a buffer is attached to
// its surface and hides when none is.
//
// Each window has one record (WaylandWindow), made and destroyed here
// only: it owns everything Wayland about the window (its surface, its
// subsurface, its buffers and viewport), and the presenter works on the
// record it is given. What every backend keeps of a window (its owner,
// whether it should show, the pointer's tracking) is the window rules'
// common record (common/window_registry.h).
//
// Positions are in device pixels here as everywhere in the backend; where
// a window lies on the stage in surface units is the stage's mapping's,
// applied again whenever it changes (Remap).
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "ui/backend.h"
#include "ui/backends/common/window_rules.h"
#include "ui/backends/wayland/connection.h"
#include "ui/backends/wayland/presenter.h"
#include "ui/backends/wayland/stage.h"

namespace ui::wayland {

// One window of ours on Wayland: a subsurface of the stage.
struct WaylandWindow {
    WaylandWindow() = default;
    ~WaylandWindow();  // the buffers and viewport, then the subsurface, then the surface
    WaylandWindow(const WaylandWindow&) = delete;
    WaylandWindow& operator=(const WaylandWindow&) = delete;

    WindowHandle handle = 0;
    wl_surface* surface = nullptr;
    wl_subsurface* subsurface = nullptr;
    Rect bounds;  // where it is on the stage, in screen coordinates
    bool shown = false;
    std::unique_ptr<WindowBuffers> buffers = std::make_unique<WindowBuffers>();
};

class WaylandWindows final : public common::WindowPrimitives {
public:
    WaylandWindows(DisplayConnection& connection, Stage& stage, Presenter& presenter)
        : connection_(connection), stage_(stage), presenter_(presenter) {}
    ~WaylandWindows() override;
    WaylandWindows(const WaylandWindows&) = delete;
    WaylandWindows& operator=(const WaylandWindows&) = delete;

    // A hidden window; 0 when no surface could be made.
    WindowHandle Create();
    void Destroy(WindowHandle window);
    // The window's record; null for a handle that is not (or no more) ours.
    WaylandWindow* Find(WindowHandle window);
    const WaylandWindow* Find(WindowHandle window) const;
    // The window whose surface this is; 0 for the stage and anything else.
    WindowHandle WindowOf(const wl_surface* surface) const;
    bool Shown(WindowHandle window) const;
    // Where the window is on the stage (its top-left corner is its origin).
    Rect Bounds(WindowHandle window) const;
    // A position in surface units on `window`'s surface (on the stage's
    // when `window` is 0), in screen coordinates.
    Point ToScreen(WindowHandle window, double x, double y) const;

    // The stage's mapping changed: every window is placed and shown under
    // the new one.
    void Remap();

    // --- common::WindowPrimitives ---
    void Map(WindowHandle window) override;
    void Unmap(WindowHandle window) override;
    void Move(WindowHandle window, const Rect& bounds) override;
    void Restack(const std::vector<WindowHandle>& bottom_first) override;
    void RaiseInHost(WindowHandle) override {}   // nothing is placed in another program's window
    void TakeKeyboard(WindowHandle) override {}  // the stage has it; keys go to the active window
    bool FocusInHost(WindowHandle) override { return false; }
    void ReleaseKeyboard(WindowHandle) override {}
    std::optional<Size> HostSize(WindowHandle) override { return std::nullopt; }
    void Flush() override;

private:
    void Position(const WaylandWindow& w);

    DisplayConnection& connection_;
    Stage& stage_;
    Presenter& presenter_;
    std::map<WindowHandle, std::unique_ptr<WaylandWindow>> windows_;
    std::vector<WindowHandle> order_;  // bottom first
    WindowHandle next_handle_ = 1;
};

}  // namespace ui::wayland
