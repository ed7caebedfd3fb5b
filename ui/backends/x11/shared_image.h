// An XImage whose pixels live in a System V shared memory segment that the
// X server reads directly (MIT-SHM): putting a frame on the screen then
// costs one copy into the segment and no transfer through the socket.
#pragma once

#include "ui/backends/x11/xlib.h"

#include <memory>

namespace ui::x11 {

class SharedImage {
public:
    // Nothing when the segment cannot be made or the server cannot attach
    // it (a server on another machine, a sandbox without shared memory).
    static std::unique_ptr<SharedImage> Create(Display* display, Visual* visual, int depth, int width, int height);
    ~SharedImage();
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    XImage* image() const { return image_; }
    int width() const { return image_->width; }
    int height() const { return image_->height; }
    // Puts the part at `x, y` of size `width` x `height` at the same place
    // in `drawable`, and waits until the server has read it, so the
    // segment can be written again at once.
    void Put(Drawable drawable, GC gc, int x, int y, int width, int height);

private:
    explicit SharedImage(Display* display);

    Display* display_;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};
    bool attached_ = false;
};

}  // namespace ui::x11
