/*
 * Tries its sources from the finest to the coarsest: the window, its monitor, the whole system. A
 * missing function, a failure or a zero falls through to the next, and the last ends in a default,
 * so callers get a positive number.
 */
#include "ui/backends/win32/density.h"

#include "ui/backends/win32/system_function.h"

namespace ui::win32 {
namespace {

constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
constexpr int kDefaultDpi = 96;

int SystemWideDensity() {
    HDC screen = GetDC(nullptr);
    if (!screen) return kDefaultDpi;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDefaultDpi;
}

}  // namespace

DisplayDensity::DisplayDensity() {
    dpi_for_window_ = LookUpFunction<DpiForWindowFn>(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
    // shcore.dll exists from Windows 8.1 on, where loading from System32 only
    // is supported; on older systems this fails and the fallback is used.
    shcore_.reset(LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    // A failed load needs no check here, since LookUpFunction returns nullptr for a null module.
    // shcore_ keeps the DLL loaded as long as this pointer is in use.
    dpi_for_monitor_ = LookUpFunction<DpiForMonitorFn>(shcore_.get(), "GetDpiForMonitor");
}

int DisplayDensity::ForWindow(HWND window) const {
    if (dpi_for_window_ && window) {
        if (const UINT dpi = dpi_for_window_(window); dpi > 0) return static_cast<int>(dpi);
    }
    if (dpi_for_monitor_) {
        // The flag makes a null window, or one on no monitor, count as being on the primary one.
        HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
        UINT dpi_x = 0, dpi_y = 0;
        if (monitor && SUCCEEDED(dpi_for_monitor_(monitor, kEffectiveDpi, &dpi_x, &dpi_y)) && dpi_x > 0) {
            return static_cast<int>(dpi_x);
        }
    }
    return SystemWideDensity();
}

}  // namespace ui::win32
