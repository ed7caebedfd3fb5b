#include "ui/backends/win32/window_class.h"

namespace ui::win32 {

WindowClass::WindowClass(HINSTANCE instance, WNDPROC procedure) : instance_(instance) {
    WNDCLASSEXW description{};
    description.cbSize = sizeof(description);
    description.lpfnWndProc = procedure;
    description.hInstance = instance;
    // The program's icon, from the icon group of its resources (if any).
    description.hIcon = LoadIconW(instance, L"MAINICON");
    description.lpszClassName = kName;
    atom_ = RegisterClassExW(&description);
}

WindowClass::~WindowClass() {
    if (atom_) UnregisterClassW(kName, instance_);
}

}  // namespace ui::win32
