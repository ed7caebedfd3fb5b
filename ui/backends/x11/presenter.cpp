/*
 * Brings the changed part of a window's frame to the X server by one of two routes. Present clips
 * the area, then either copies it into a per-window staging image in shared memory for the server
 * to read, or sends the pixels over the connection. Convert writes pixels in the visual's format
 * wherever the frame's own memory cannot serve as the image. The shared_memory_ flag picks the
 * route; one failed staging image clears it for good, after which staging_ stays empty and Replay
 * draws nothing.
 */
#include "ui/backends/x11/presenter.h"

#include "ui/backends/x11/connection.h"
#include "ui/backends/x11/xlib.h"

#include <bit>
#include <cstring>

namespace ui::x11 {
namespace {

// Depth counts the meaningful bits, not the storage: depth 24 is commonly stored in 32 bits per
// pixel, which PixelFormat requires for its direct case. A depth the server does not list counts
// as 32.
int BitsPerPixelOfDepth(Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 32;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    if (formats) XFree(formats);
    return bits;
}

// A true result does not promise that a segment can be attached; PresentShared handles that
// failure later. Sync comes first so that no query waits on a server that has stopped answering.
bool ServerHasSharedMemory(Display* display) {
    int major = 0, minor = 0;
    Bool pixmaps = False;
    return Sync(display) && XShmQueryExtension(display) && XShmQueryVersion(display, &major, &minor, &pixmaps);
}

constexpr int kNativeByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

}  // namespace

// The initialiser of format_ reads visual_ and depth_, so both must stay declared before it in the
// class.
FramePresenter::FramePresenter(Display* display, int screen, bool try_shared_memory)
    : display_(display),
      visual_(DefaultVisual(display, screen)),
      depth_(DefaultDepth(display, screen)),
      gc_(XCreateGC(display, RootWindow(display, screen), 0, nullptr)),
      format_({visual_->red_mask, visual_->green_mask, visual_->blue_mask}, BitsPerPixelOfDepth(display, depth_)),
      shared_memory_(try_shared_memory && ServerHasSharedMemory(display)) {}

FramePresenter::~FramePresenter() {
    staging_.clear();
    XFreeGC(display_, gc_);
}

void FramePresenter::Forget(Window window) { staging_.erase(window); }

void FramePresenter::Replay(Window window) {
    const auto it = staging_.find(window);
    if (it == staging_.end() || !it->second) return;
    it->second->Put(window, gc_, 0, 0, it->second->width(), it->second->height());
}

void FramePresenter::Present(Window window, const Bitmap& frame, const Rect& area) {
    const Rect part = area.Intersect(frame.Area());
    if (part.Empty() || frame.pixels.size() < static_cast<std::size_t>(frame.width) * frame.height) return;
    // Two separate tests rather than an else: PresentShared may clear the flag without drawing,
    // and this same frame then goes through the socket.
    if (shared_memory_) PresentShared(window, frame, part);
    if (!shared_memory_) PresentThroughSocket(window, frame, part);
}

void FramePresenter::PresentShared(Window window, const Bitmap& frame, const Rect& area) {
    std::unique_ptr<SharedImage>& staging = staging_[window];
    if (!staging || staging->width() != frame.width || staging->height() != frame.height) {
        // Releases the old segment before the new one is allocated, so a resize does not hold
        // both.
        staging.reset();
        staging = SharedImage::Create(display_, visual_, depth_, frame.width, frame.height);
        if (!staging) {
            // The server cannot reach our memory: from now on every frame
            // goes through the socket.
            staging_.clear();
            // `staging` refers into the map just emptied, so it must not be used from here on.
            shared_memory_ = false;
            return;
        }
    }
    Convert(frame, area, staging->image(), area.left, area.top);
    staging->Put(window, gc_, area.left, area.top, area.Width(), area.Height());
}

void FramePresenter::PresentThroughSocket(Window window, const Bitmap& frame, const Rect& area) {
    if (format_.Direct()) {
        // The frame's own memory is the image: Xlib only reads it.
        XImage* image =
            XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                         reinterpret_cast<char*>(const_cast<std::uint32_t*>(frame.pixels.data())),
                         static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height), 32, frame.width * 4);
        if (!image) return;
        image->byte_order = kNativeByteOrder;  // Xlib swaps for a server of the other order
        XPutImage(display_, window, gc_, image, area.left, area.top, area.left, area.top,
                  static_cast<unsigned>(area.Width()), static_cast<unsigned>(area.Height()));
        image->data = nullptr;  // the frame's memory is not Xlib's to free
        XDestroyImage(image);
        return;
    }
    XImage* image = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(area.Width()), static_cast<unsigned>(area.Height()), 32, 0);
    if (!image) return;
    // Xlib worked out bytes_per_line with rows padded to 32 bits: 5 pixels of 16 bits take 10
    // bytes, padded to 12. The buffer is therefore sized from the image, not from the width.
    std::vector<char> pixels(static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(area.Height()));
    image->data = pixels.data();
    Convert(frame, area, image, 0, 0);
    XPutImage(display_, window, gc_, image, 0, 0, area.left, area.top, static_cast<unsigned>(area.Width()),
              static_cast<unsigned>(area.Height()));
    image->data = nullptr;
    XDestroyImage(image);
}

// Copies `area` of `frame` into `image` at `image_x, image_y`: whole rows
// when the visual takes frame pixels as they are, else pixel by pixel.
void FramePresenter::Convert(const Bitmap& frame, const Rect& area, XImage* image, int image_x, int image_y) const {
    // Rows can be copied only if the image also stores pixels in this machine's byte order;
    // otherwise XPutPixel arranges the bytes. With area.top 20 and image_y 0, frame row 25 lands
    // in image row 5.
    if (format_.Direct() && image->bits_per_pixel == 32 && image->byte_order == kNativeByteOrder) {
        const std::size_t row_bytes = static_cast<std::size_t>(area.Width()) * 4;
        for (int y = area.top; y < area.bottom; ++y) {
            char* dst = image->data + static_cast<std::ptrdiff_t>(image_y + y - area.top) * image->bytes_per_line +
                        static_cast<std::ptrdiff_t>(image_x) * 4;
            std::memcpy(dst, frame.Row(y) + area.left, row_bytes);
        }
        return;
    }
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* row = frame.Row(y);
        for (int x = area.left; x < area.right; ++x)
            XPutPixel(image, image_x + x - area.left, image_y + y - area.top, format_.Map(row[x]));
    }
}

}  // namespace ui::x11
