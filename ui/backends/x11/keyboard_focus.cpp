#include "ui/backends/x11/keyboard_focus.h"

#include <thread>
#include "ui/backends/x11/connection.h"

#include "ui/backends/x11/error_trap.h"

namespace ui::x11 {

bool TakeKeyboard(Display* display, Window window, GrabRetry retry) {
    {
        // Fails (BadMatch) when the window does not show; the grab below
        // then fails too, and the window is simply not focused.
        ErrorTrap trap(display);
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        if (trap.Failed()) return false;
    }
    for (int attempt = 1;; ++attempt) {
        if (!Sync(display)) return false;  // a grab waits for the server's answer
        const int status = XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        if (status == GrabSuccess) return true;
        const bool held_elsewhere = status == AlreadyGrabbed || status == GrabFrozen;
        if (!held_elsewhere || attempt >= retry.attempts) return false;
        std::this_thread::sleep_for(retry.pause);
    }
}

void ReleaseKeyboard(Display* display) { XUngrabKeyboard(display, CurrentTime); }

}  // namespace ui::x11
