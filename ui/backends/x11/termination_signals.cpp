/*
 * Turns signals into pipe data: the constructor installs a handler that writes one byte, and Take
 * drains those bytes outside signal context. Both ends are non-blocking, so a full pipe cannot
 * stall the handler and an empty one ends Take's loop.
 */
#include "ui/backends/x11/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ui::x11 {
namespace {

constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};

// The signal handler can reach nothing but this: the pipe of the one
// TerminationSignals that is alive.
volatile sig_atomic_t signal_pipe = -1;

void OnSignal(int) {
    // The interrupted code may still need errno, which write can change.
    const int saved = errno;
    const char byte = 1;
    if (signal_pipe >= 0) {
        const ssize_t written = write(signal_pipe, &byte, 1);  // a full pipe already says enough
        (void)written;
    }
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    read_end_ = ends[0];
    write_end_ = ends[1];
    // Set before the handlers go in, so the first signal already finds the pipe.
    signal_pipe = write_end_;
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

TerminationSignals::~TerminationSignals() {
    if (read_end_ < 0) return;
    // Handlers go back before the closes, or a late signal could write to a closed descriptor.
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
    signal_pipe = -1;
    close(read_end_);
    close(write_end_);
}

bool TerminationSignals::Take() {
    if (read_end_ < 0) return false;
    bool came = false;
    char buffer[16];
    while (read(read_end_, buffer, sizeof buffer) > 0) came = true;
    return came;
}

}  // namespace ui::x11
