// x11_screen_wait: waits until the X screen ($DISPLAY) shows a given picture.
//
//   x11_screen_wait EXPECTED.png TIMEOUT_MS [--at X,Y] [--ignore X,Y,W,H]... [--tolerance N]
//
// Captures the root window every 20 ms and compares it with EXPECTED.png
// (the same size as the screen), leaving out the ignored rectangles; with
// --at, the part of the screen of EXPECTED.png's size from X,Y. Exit
// status 0 as soon as they match, 1 when TIMEOUT_MS passed without a match
// (the last difference is printed), 2 for bad arguments or files.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "screen_match.h"

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);

// Position of the lowest set bit and the width of a colour mask, to read
// the channels of a TrueColor pixel whatever the visual's layout.
struct Channel {
    int shift = 0, bits = 0;
    explicit Channel(unsigned long mask) {
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        while (mask & 1) {
            mask >>= 1;
            ++bits;
        }
    }
    std::uint8_t Of(unsigned long pixel) const {
        const unsigned long value = (pixel >> shift) & ((1ul << bits) - 1);
        return static_cast<std::uint8_t>(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
    }
};

// `part` of the screen; the whole screen when `part` is empty.
bool Capture(Display* display, ui::Rect part, ui::Bitmap& out) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, root, &attributes)) return false;
    if (part.Empty()) part = ui::Rect::XYWH(0, 0, attributes.width, attributes.height);
    XImage* image = XGetImage(display, root, part.left, part.top, static_cast<unsigned>(part.Width()),
                              static_cast<unsigned>(part.Height()), AllPlanes, ZPixmap);
    if (!image) return false;
    const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    out = ui::Bitmap(part.Width(), part.Height());
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            out.Row(y)[x] = ui::Rgb(red.Of(pixel), green.Of(pixel), blue.Of(pixel));
        }
    XDestroyImage(image);
    return true;
}

bool ParseRect(const std::string& text, ui::Rect& out) {
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) != 4) return false;
    out = ui::Rect::XYWH(x, y, w, h);
    return true;
}

bool ParsePoint(const std::string& text, ui::Point& out) {
    return std::sscanf(text.c_str(), "%d,%d", &out.x, &out.y) == 2 && out.x >= 0 && out.y >= 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: x11_screen_wait EXPECTED.png TIMEOUT_MS [--at X,Y] [--ignore X,Y,W,H]... [--tolerance N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    std::vector<ui::Rect> ignore;
    int tolerance = 0;
    ui::Point at;
    bool placed = false;
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        ui::Rect rect;
        if (option == "--ignore" && ParseRect(value, rect)) ignore.push_back(rect);
        else if (option == "--at" && ParsePoint(value, at)) placed = true;
        else if (option == "--tolerance") tolerance = std::stoi(value);
        else return Usage();
    }
    auto expected = screen_match::LoadPicture(argv[1]);
    if (!expected) {
        std::fprintf(stderr, "x11_screen_wait: %s: %s\n", argv[1], expected.error().message.c_str());
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_screen_wait: cannot open the display\n");
        return 2;
    }
    const ui::Rect part = !placed ? ui::Rect{} : ui::Rect::XYWH(at.x, at.y, expected->width, expected->height);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::stol(argv[2]));
    screen_match::Report report;
    ui::Bitmap screen;
    int status = 1;
    for (;;) {
        if (!Capture(display, part, screen)) {
            std::fprintf(stderr, "x11_screen_wait: cannot capture the screen\n");
            status = 2;
            break;
        }
        report = screen_match::Compare(screen, *expected, ignore, tolerance);
        if (report.Matches()) {
            status = 0;
            break;
        }
        if (std::chrono::steady_clock::now() >= give_up) break;
        std::this_thread::sleep_for(kPollInterval);
    }
    if (status == 1) {
        const ui::Rect& box = report.mismatch_box;
        std::printf("x11_screen_wait: no match with %s: %ld pixels differ within %d,%d-%d,%d; first %s\n", argv[1],
                    report.mismatches, box.left, box.top, box.right, box.bottom, report.first.c_str());
    }
    XCloseDisplay(display);
    return status;
}
