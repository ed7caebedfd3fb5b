// SIGTERM, SIGINT and SIGHUP, turned into something the run loop can wait
// for: each writes a byte into a pipe whose reading end the backend polls
// beside the X connection, so the program ends through its own loop and
// releases its windows instead of dying in the middle of a frame. The
// handlers that were there before come back when this goes.
#pragma once

#include <csignal>

namespace ui::x11 {

class TerminationSignals {
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Readable once a signal came; -1 when the pipe could not be made.
    int fd() const { return read_end_; }
    // Whether a signal came since the last call (empties the pipe).
    bool Take();

private:
    int read_end_ = -1;
    int write_end_ = -1;
    struct sigaction previous_[3]{};
};

}  // namespace ui::x11
