/*
 * Finds the primary monitor's rectangle by following RandR from the root window to the primary
 * output, to the CRTC driving it, to that CRTC's position and size. The extension and its version
 * are checked before the chain is followed. A missing link yields no value, and
 * PrimaryMonitorBounds then answers with the whole screen's size at origin 0, 0.
 */
#include "ui/backends/x11/primary_monitor.h"

#include "ui/backends/x11/connection.h"
#include "ui/backends/x11/xlib.h"

#include <memory>
#include <optional>

namespace ui::x11 {
namespace {

struct ScreenResourcesFree {
    void operator()(XRRScreenResources* p) const { XRRFreeScreenResources(p); }
};
struct OutputInfoFree {
    void operator()(XRROutputInfo* p) const { XRRFreeOutputInfo(p); }
};
struct CrtcInfoFree {
    void operator()(XRRCrtcInfo* p) const { XRRFreeCrtcInfo(p); }
};

// Primary outputs came with RandR 1.3.
bool HasPrimaryOutputs(Display* display) {
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!Sync(display) || !XRRQueryExtension(display, &event_base, &error_base)) return false;
    if (!XRRQueryVersion(display, &major, &minor)) return false;
    // The minor number matters only under major 1: 1.2 fails, while 1.3 and 2.0 pass.
    return major > 1 || (major == 1 && minor >= 3);
}

std::optional<Rect> PrimaryCrtcBounds(Display* display, Window root) {
    if (!HasPrimaryOutputs(display)) return std::nullopt;
    if (!Sync(display)) return std::nullopt;
    const RROutput primary = XRRGetOutputPrimary(display, root);
    if (primary == None) return std::nullopt;
    // The Current variant returns the configuration the server already holds, without probing the
    // hardware again, which can be slow.
    const std::unique_ptr<XRRScreenResources, ScreenResourcesFree> resources(
        XRRGetScreenResourcesCurrent(display, root));
    if (!resources) return std::nullopt;
    const std::unique_ptr<XRROutputInfo, OutputInfoFree> output(XRRGetOutputInfo(display, resources.get(), primary));
    // An output can be primary while switched off; it then has no CRTC to take a rectangle from.
    if (!output || output->crtc == None) return std::nullopt;
    const std::unique_ptr<XRRCrtcInfo, CrtcInfoFree> crtc(XRRGetCrtcInfo(display, resources.get(), output->crtc));
    if (!crtc || crtc->width == 0 || crtc->height == 0) return std::nullopt;
    return Rect::XYWH(crtc->x, crtc->y, static_cast<int>(crtc->width), static_cast<int>(crtc->height));
}

}  // namespace

Rect PrimaryMonitorBounds(Display* display, int screen) {
    if (const auto bounds = PrimaryCrtcBounds(display, RootWindow(display, screen))) return *bounds;
    return Rect::XYWH(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen));
}

}  // namespace ui::x11
