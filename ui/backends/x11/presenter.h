// Puts parts of window frames on the screen: through a shared memory image
// per window where the server offers MIT-SHM on this machine, else through
// XPutImage over the connection. The core keeps every frame; nothing here
// keeps pixels beyond the staging image.
#pragma once

#include "ui/backends/x11/xlib.h"

#include <map>
#include <memory>

#include "ui/backends/x11/pixel_format.h"
#include "ui/backends/x11/shared_image.h"
#include "ui/bitmap.h"

namespace ui::x11 {

class FramePresenter {
public:
    // `try_shared_memory`: the server is on this machine.
    FramePresenter(Display* display, int screen, bool try_shared_memory);
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // `frame` is the window's whole client area; `area` of it goes to the
    // same place in `window`.
    void Present(Window window, const Bitmap& frame, const Rect& area);
    // Puts the last frame presented to `window` up again, where the staging
    // image still holds it (with shared memory); else does nothing.
    void Replay(Window window);
    // The window is gone: its staging image is freed.
    void Forget(Window window);

    bool UsesSharedMemory() const { return shared_memory_; }

private:
    void PresentShared(Window window, const Bitmap& frame, const Rect& area);
    void PresentThroughSocket(Window window, const Bitmap& frame, const Rect& area);
    void Convert(const Bitmap& frame, const Rect& area, XImage* image, int image_x, int image_y) const;

    Display* display_;
    Visual* visual_;
    int depth_;
    GC gc_;
    PixelFormat format_;
    bool shared_memory_;
    std::map<Window, std::unique_ptr<SharedImage>> staging_;
};

}  // namespace ui::x11
