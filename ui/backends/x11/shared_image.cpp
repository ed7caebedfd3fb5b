#include "ui/backends/x11/shared_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include "ui/backends/x11/error_trap.h"

namespace ui::x11 {

std::unique_ptr<SharedImage> SharedImage::Create(Display* display, Visual* visual, int depth, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    XShmSegmentInfo segment{};
    XImage* image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment,
                                    static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image) return nullptr;
    const auto bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment.shmid < 0) {
        XDestroyImage(image);
        return nullptr;
    }
    void* address = shmat(segment.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        return nullptr;
    }
    segment.shmaddr = image->data = static_cast<char*>(address);
    segment.readOnly = False;

    // The attach fails by a protocol error (BadAccess when the server cannot
    // see our segment), which only a round trip brings back.
    bool attached = false;
    {
        ErrorTrap trap(display);
        attached = XShmAttach(display, &segment) && !trap.Failed();
    }
    // Marked for removal now: the segment goes away with its last user,
    // also when this process dies without cleaning up.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(segment.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        return nullptr;
    }
    return std::unique_ptr<SharedImage>(new SharedImage(display, image, segment));
}

SharedImage::SharedImage(Display* display, XImage* image, XShmSegmentInfo segment)
    : display_(display), image_(image), segment_(segment) {}

SharedImage::~SharedImage() {
    XShmDetach(display_, &segment_);
    XSync(display_, False);  // the server lets go before the memory does
    shmdt(segment_.shmaddr);
    image_->data = nullptr;
    XDestroyImage(image_);
}

void SharedImage::Put(Drawable drawable, GC gc, int x, int y, int width, int height) {
    XShmPutImage(display_, drawable, gc, image_, x, y, x, y, static_cast<unsigned>(width),
                 static_cast<unsigned>(height), False);
    XSync(display_, False);
}

}  // namespace ui::x11
