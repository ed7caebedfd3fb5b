#include "ui/backends/x11/error_trap.h"

#include "ui/backends/x11/connection.h"

namespace ui::x11 {
namespace {

// Xlib's error callback takes no user data, so the open traps are found
// through this one per-thread pointer to the innermost of them. Traps live
// on the stack of the thread that opened them and unlink themselves when
// they close.
thread_local ErrorTrap* innermost_trap = nullptr;

}  // namespace

int RecordError(Display* display, XErrorEvent* error) {
    for (ErrorTrap* trap = innermost_trap; trap; trap = trap->outer_) {
        if (trap->display_ != display) continue;
        // Serials grow by one per request; an error for a request older than
        // the trap belongs to whoever made that request.
        if (static_cast<long>(error->serial - trap->first_serial_) < 0) continue;
        if (trap->error_code_ == 0) trap->error_code_ = error->error_code;
        return 0;
    }
    return 0;
}

void InstallErrorRecorder() { XSetErrorHandler(&RecordError); }

ErrorTrap::ErrorTrap(Display* display)
    : display_(display), first_serial_(NextRequest(display)), outer_(innermost_trap) {
    innermost_trap = this;
}

ErrorTrap::~ErrorTrap() {
    // Errors of requests still on their way would otherwise land in an outer
    // trap (or nowhere) after this one is gone.
    Sync(display_);
    innermost_trap = outer_;
}

// A server that did not answer (or a signal that ended the wait) is a
// failure too: what was asked may not have been done.
bool ErrorTrap::Failed() { return !Sync(display_) || error_code_ != 0; }

}  // namespace ui::x11
