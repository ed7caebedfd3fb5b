// Dots per inch of the monitor a window is on.
//
// Per monitor where the system knows it: GetDpiForWindow (Windows 10 1607
// and later), else GetDpiForMonitor (shcore.dll, Windows 8.1 and later);
// both are looked up at run time. Older systems have one system-wide value,
// the screen device context's LOGPIXELSX.
#pragma once

#include <memory>

#include <windows.h>

namespace ui::win32 {

class DisplayDensity {
public:
    DisplayDensity();
    int ForWindow(HWND window) const;

private:
    struct LibraryRelease {
        void operator()(HMODULE module) const { FreeLibrary(module); }
    };
    using DpiForWindowFn = UINT(WINAPI*)(HWND);
    using DpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int /* MONITOR_DPI_TYPE */, UINT*, UINT*);

    std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryRelease> shcore_;
    DpiForWindowFn dpi_for_window_ = nullptr;
    DpiForMonitorFn dpi_for_monitor_ = nullptr;
};

}  // namespace ui::win32
