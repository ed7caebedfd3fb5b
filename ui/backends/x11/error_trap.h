// Protocol errors without ending the process.
//
// Xlib reports a failed request (a BadWindow for an id that names no window,
// say) through one process-wide callback, and its default callback prints
// the error and ends the process. This program passes window ids that come
// from its command line straight to the server, so a failure there must be
// an answer, not an exit.
//
// InstallErrorRecorder() replaces the callback with one that hands each
// error to the innermost ErrorTrap open on the same connection whose
// requests it concerns; errors that no trap covers are dropped (they can
// only concern windows that went away under us, which the event stream
// reports anyway).
//
//   ErrorTrap trap(display);
//   XGetWindowAttributes(display, foreign, &attributes);
//   if (trap.Failed()) return false;
#pragma once

#include "ui/backends/x11/xlib.h"

namespace ui::x11 {

// Idempotent; called by DisplayConnection when it opens a connection.
void InstallErrorRecorder();

class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits until the server has handled every request made so far (in the
    // poll with the signals: connection.h) and tells whether one made since
    // the trap was opened failed, or the server did not answer.
    bool Failed();
    // The first error's code (BadWindow, BadMatch, ...); 0 when none.
    int error_code() const { return error_code_; }

private:
    friend int RecordError(Display* display, XErrorEvent* error);

    Display* display_;
    unsigned long first_serial_;
    int error_code_ = 0;
    ErrorTrap* outer_;
};

}  // namespace ui::x11
