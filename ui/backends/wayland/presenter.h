// Puts parts of window frames on the screen through wl_shm buffers: each
// window (its record, windows.h, which keeps its buffers) gets the buffer
// its BufferRing chooses, with only the
// changed area copied and damaged. A window that does not show keeps its
// latest buffer up to date and puts it up whole when it shows again.
//
// Buffers hold the frame in device pixels (rounded up to whole multiples
// of the buffer scale); how the surface shows them, by buffer scale or by
// a viewport, is the stage's mapping's (stage_mapping.h), applied with
// every commit. A buffer the compositor shows is kept until another has
// gone up in its place. The core keeps every frame, so nothing here keeps
// pixels beyond the buffers themselves.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/backends/wayland/buffer_ring.h"
#include "ui/backends/wayland/connection.h"
#include "ui/backends/wayland/protocols.h"
#include "ui/backends/wayland/shm_buffer.h"
#include "ui/backends/wayland/stage.h"
#include "ui/bitmap.h"
#include "ui/types.h"

namespace ui::wayland {

// A window's buffers and how its surface shows them: the presenter's part
// of the window's record (windows.h), kept there, used only here.
struct WindowBuffers {
    WindowBuffers() = default;
    ~WindowBuffers();  // the viewport goes; the buffers with their objects
    WindowBuffers(const WindowBuffers&) = delete;
    WindowBuffers& operator=(const WindowBuffers&) = delete;

    BufferRing ring{4};
    std::vector<std::unique_ptr<ShmBuffer>> buffers;  // by the ring's slot
    std::vector<std::unique_ptr<ShmBuffer>> retired;  // of an earlier size, kept while one may still show
    Size frame_size;
    Size buffer_size;
    Rect unattached;           // presented while not shown: damage owed at the next attach
    bool retry_asked = false;  // the core was asked for the waiting area and has not presented since
    wp_viewport* viewport = nullptr;
    Size destination;  // the viewport's, while set
    int buffer_scale = 1;
};

struct WaylandWindow;

class Presenter {
public:
    // `retry` is called with an area of a window's frame that the core
    // must present again: it could not be written because every buffer of
    // the window was held (called once one is let go), or the mapping
    // changed so that its buffers no longer fit. `fail` is called with one
    // line when no buffer can be made: the show cannot go on.
    Presenter(const DisplayConnection& connection, const Stage& stage,
              std::function<void(WindowHandle, const Rect&)> retry, std::function<void(const std::string&)> fail)
        : connection_(connection), stage_(stage), retry_(std::move(retry)), fail_(std::move(fail)) {}
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // `area` of `frame` (the window's client area) into one of the
    // window's buffers, put up on its surface when it shows.
    void Present(WaylandWindow& window, const Bitmap& frame, const Rect& area);
    // The window shows (again): its latest buffer goes up whole. False when
    // it has never been presented.
    bool Attach(WaylandWindow& window);
    // The stage's mapping changed: a shown window's latest buffer goes up
    // again under the new one, or, where it no longer fits, the core is
    // asked for the whole frame again.
    void Remap(WaylandWindow& window);

private:
    // The buffers of `w` are for frames of `frame_size` under the current
    // mapping; older ones are retired.
    void Fit(WindowBuffers& w, Size frame_size);
    void Commit(WaylandWindow& window, std::size_t slot, const Rect& damage);
    // Sets how the window's surface shows its buffer, as the mapping says.
    void Place(WaylandWindow& window);

    const DisplayConnection& connection_;
    const Stage& stage_;
    std::function<void(WindowHandle, const Rect&)> retry_;
    std::function<void(const std::string&)> fail_;
};

}  // namespace ui::wayland
