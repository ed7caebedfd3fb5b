// Reading a Wayland connection from a poll loop, in the pairs
// libwayland-client wants: before the poll, dispatch what is queued or
// announce the read and flush; after it, read or cancel. Every program
// of the tree that polls a compositor (the show's backend, the idle
// watcher) waits through these two.
#pragma once

#include <wayland-client-core.h>

#include "ui/backends/posix/pollable.h"

namespace ui::wayland {

// EventsCame when events are queued already (dispatch them instead of
// waiting); WaitToWrite when the socket could not take every request.
posix::Pollable::Prepared PrepareToRead(wl_display* display);
// After a PrepareToRead that said Wait or WaitToWrite. A failed read marks
// the connection lost (wl_display_get_error).
void FinishReading(wl_display* display, bool readable);

}  // namespace ui::wayland
