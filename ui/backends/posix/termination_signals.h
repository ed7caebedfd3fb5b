// SIGTERM, SIGINT and SIGHUP, turned into something a run loop can wait
// for: each writes a byte into a pipe whose reading end the backend polls
// beside its window-system connection, so the program ends through its own
// loop and releases its windows instead of dying in the middle of a frame.
//
// Made first thing in main, before any window system is opened or any
// picture decoded, so that a signal at any moment of the start ends the
// program with status 0 once it can look (see Came()).
//
// A signal is taken over only where it still has its default action: a
// program started with SIGHUP ignored (under nohup) keeps ignoring it, and
// a handler someone else installed stays theirs. Several instances may live
// at once; each has its own pipe and every one of them hears every signal.
// When the last one goes, the actions they replaced come back.
//
// The pipe never takes the number of a standard descriptor that was closed
// when it was made: what the program writes there fails as it should,
// instead of landing in the pipe as if a signal had come.
#pragma once

#include <csignal>
#include <string>

namespace ui::posix {

class TerminationSignals {
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Readable once a signal came; -1 when this instance could not be armed
    // (no pipe could be made, or too many instances live at once).
    int fd() const { return read_end_; }
    bool Armed() const { return read_end_ >= 0; }
    // Why this instance is not armed, as the end of a line ("no file
    // descriptor left (ulimit -n is 4)"); "" when it is.
    std::string Problem() const;
    // Whether a signal came and was not yet taken. Once it answers true it
    // keeps doing so: a program asked to end stays asked.
    bool Came();

    // The signals watched, for tests and for the manual page.
    static constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};

private:
    int slot_ = -1;
    int read_end_ = -1;
    int write_end_ = -1;
    int error_ = 0;  // errno of the pipe that could not be made; 0 for no free slot
    bool came_ = false;
};

}  // namespace ui::posix
