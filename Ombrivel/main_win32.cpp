// The Windows entry point of the screensaver: makes the Win32 backend and
// runs the program on it. The backend reads the command line itself
// (GetCommandLineW), so WinMain's arguments are not needed.
#include <windows.h>

#include "Ombrivel/ombrivel.h"
#include "ui/backends/win32/win32_backend.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*command_line*/, int /*show*/) {
    ui::win32::Win32Backend backend(instance);
    return RunOmbrivel(backend);
}
