// Puts parts of window frames on the screen through wl_shm buffers: each
// window's surface gets the buffer its BufferRing chooses, with only the
// changed area copied and damaged. A window that does not show keeps its
// latest buffer up to date and puts it up whole when it shows again.
//
// Buffers are as large as the frame in device pixels (rounded up to the
// surface's buffer scale); the core keeps every frame, so nothing here
// keeps pixels beyond the buffers themselves.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ui/backends/wayland/buffer_ring.h"
#include "ui/backends/wayland/protocols.h"
#include "ui/backends/wayland/shm_buffer.h"
#include "ui/bitmap.h"
#include "ui/types.h"

namespace ui::wayland {

class Presenter {
public:
    // `retry` is called with an area that could not be written because
    // every buffer of the window was held, once one is let go: the core
    // then presents that area again.
    Presenter(wl_shm* shm, int scale, std::function<void(WindowHandle, const Rect&)> retry)
        : shm_(shm), scale_(scale), retry_(std::move(retry)) {}

    // `area` of `frame` (the window's whole client area) into a buffer, put
    // up on `surface` when `shown`.
    void Present(WindowHandle window, wl_surface* surface, const Bitmap& frame, const Rect& area, bool shown);
    // The window shows (again): its latest buffer goes up whole. False when
    // it has never been presented.
    bool Attach(WindowHandle window, wl_surface* surface);
    void Forget(WindowHandle window);

    // For tests and diagnostics: the buffers `window` has.
    std::size_t BufferCount(WindowHandle window) const;

private:
    struct WindowBuffers {
        BufferRing ring{4};
        std::vector<std::unique_ptr<ShmBuffer>> buffers;  // by the ring's slot
        Size frame_size;
        Rect unattached;  // presented while not shown: damage owed at the next attach
    };
    void Commit(WindowBuffers& w, std::size_t slot, wl_surface* surface, const Rect& damage);

    wl_shm* shm_;
    int scale_;
    std::function<void(WindowHandle, const Rect&)> retry_;
    std::map<WindowHandle, WindowBuffers> windows_;
};

}  // namespace ui::wayland
