#include "ui/backends/x11/shared_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include "ui/backends/x11/connection.h"
#include "ui/backends/x11/error_trap.h"

namespace ui::x11 {

std::unique_ptr<SharedImage> SharedImage::Create(Display* display, Visual* visual, int depth, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    // The image keeps a pointer to its segment record, so the record lives
    // in the object from the start.
    std::unique_ptr<SharedImage> shared(new SharedImage(display));
    XShmSegmentInfo& segment = shared->segment_;
    shared->image_ = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment,
                                     static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!shared->image_) return nullptr;
    const auto bytes = static_cast<std::size_t>(shared->image_->bytes_per_line) * static_cast<std::size_t>(height);
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment.shmid < 0) return nullptr;
    void* address = shmat(segment.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(segment.shmid, IPC_RMID, nullptr);
        return nullptr;
    }
    segment.shmaddr = shared->image_->data = static_cast<char*>(address);
    segment.readOnly = False;

    // The attach fails by a protocol error (BadAccess when the server cannot
    // see our segment), which only a round trip brings back.
    {
        ErrorTrap trap(display);
        shared->attached_ = XShmAttach(display, &segment) && !trap.Failed();
    }
    // Marked for removal now: the segment goes away with its last user,
    // also when this process dies without cleaning up.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (!shared->attached_) return nullptr;
    return shared;
}

SharedImage::SharedImage(Display* display) : display_(display) {}

SharedImage::~SharedImage() {
    if (attached_) {
        XShmDetach(display_, &segment_);
        Sync(display_);  // the server lets go before the memory does (unless it does not answer)
    }
    if (segment_.shmaddr) shmdt(segment_.shmaddr);
    if (image_) {
        image_->data = nullptr;
        XDestroyImage(image_);
    }
}

void SharedImage::Put(Drawable drawable, GC gc, int x, int y, int width, int height) {
    XShmPutImage(display_, drawable, gc, image_, x, y, x, y, static_cast<unsigned>(width),
                 static_cast<unsigned>(height), False);
    // The image is written again only once the server has read it.
    Sync(display_);
}

}  // namespace ui::x11
