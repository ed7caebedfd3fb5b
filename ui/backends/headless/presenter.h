// The headless screen's pictures: each of our windows keeps a surface with
// what was presented to it, and snapshots compose the surfaces as the
// windows stand. Another program's window shows its own mid-grey
// background; a part of ours that was never presented is black.
#pragma once

#include <map>

#include "ui/backends/headless/windows.h"
#include "ui/bitmap.h"

namespace ui::headless {

class FramePresenter {
public:
    FramePresenter(const WindowTable& windows, Size screen) : windows_(windows), screen_(screen) {}
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // `frame` is the window's whole client area; `area` of it goes to the
    // same place of the window's surface (the whole frame when the size
    // changed). Nothing happens for a window that does not exist.
    void Present(WindowHandle window, const Bitmap& frame, const Rect& area);
    // The window is gone: its surface is dropped.
    void Forget(WindowHandle window);

    Bitmap Snapshot() const;                           // the whole screen, windows in stacking order
    Bitmap SnapshotWindow(WindowHandle window) const;  // one window with its children

private:
    // `window` and its shown children with its top-left corner at `origin`
    // of `target`, inside `clip`.
    void Draw(Bitmap& target, WindowHandle window, Point origin, const Rect& clip) const;

    const WindowTable& windows_;
    Size screen_;
    std::map<WindowHandle, Bitmap> surfaces_;
};

}  // namespace ui::headless
