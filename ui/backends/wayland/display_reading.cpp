#include "ui/backends/wayland/display_reading.h"

#include <cerrno>

namespace ui::wayland {

posix::Pollable::Prepared PrepareToRead(wl_display* display) {
    // Events read meanwhile are dispatched and taken instead of waiting.
    if (wl_display_prepare_read(display) != 0) return posix::Pollable::Prepared::EventsCame;
    // A full socket keeps the rest buffered: the wait then also waits until
    // it can take more, and the next turn sends it. (A socket the
    // compositor closed shows when reading.)
    if (wl_display_flush(display) < 0 && errno == EAGAIN) return posix::Pollable::Prepared::WaitToWrite;
    return posix::Pollable::Prepared::Wait;
}

void FinishReading(wl_display* display, bool readable) {
    if (readable) wl_display_read_events(display);
    else wl_display_cancel_read(display);
}

}  // namespace ui::wayland
