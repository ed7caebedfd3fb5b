#include "ui/backends/win32/presenter.h"

namespace ui::win32 {
namespace {

// A window's device context for the length of one present.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

}  // namespace

BITMAPINFOHEADER TopDownDibHeader(int width, int rows) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = -rows;  // negative: the first row in memory is the top one
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    return header;
}

void PresentFrame(HWND window, const Bitmap& frame, const Rect& area) {
    if (frame.Empty() || frame.pixels.size() < static_cast<std::size_t>(frame.width) * frame.height) return;
    const Rect clipped = area.Intersect(frame.Area());
    if (clipped.Empty() || !IsWindow(window)) return;
    WindowDc dc(window);
    if (!dc.get()) return;

    // The DIB handed over starts at the area's first row and is exactly as
    // high as the area, so the source rows need no bottom-up arithmetic.
    BITMAPINFO info{};
    info.bmiHeader = TopDownDibHeader(frame.width, clipped.Height());
    SetDIBitsToDevice(dc.get(), clipped.left, clipped.top, static_cast<DWORD>(clipped.Width()),
                      static_cast<DWORD>(clipped.Height()), clipped.left, 0, 0, static_cast<UINT>(clipped.Height()),
                      frame.Row(clipped.top), &info, DIB_RGB_COLORS);
}

}  // namespace ui::win32
