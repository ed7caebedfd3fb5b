// The window class of every window the backend makes, registered for the
// backend's lifetime.
//
// No background brush: every frame is presented whole, so erasing first
// would only flicker. No class cursor: WM_SETCURSOR picks the pointer shape.
#pragma once

#include <windows.h>

namespace ui::win32 {

class WindowClass {
public:
    WindowClass(HINSTANCE instance, WNDPROC procedure);
    ~WindowClass();
    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;

    const wchar_t* name() const { return kName; }
    HINSTANCE instance() const { return instance_; }
    bool registered() const { return atom_ != 0; }

private:
    static constexpr const wchar_t* kName = L"OmbrivelWindow";
    HINSTANCE instance_;
    ATOM atom_ = 0;
};

}  // namespace ui::win32
