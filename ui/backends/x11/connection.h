// The connection to the X server: opened once, closed on destruction, and
// told apart from a connection that died under us.
//
// When the server goes away (it was stopped, the session ended) Xlib
// normally prints a line and ends the process from inside whatever call
// noticed it. Here the loss is recorded instead and every later Xlib call
// on the connection does nothing, so the backend can report it as an event
// and the program can end through its own run loop.
//
// No wait for the server can hold the program past a termination signal:
// the connection is made, and every round trip (Sync, which the error
// traps and the shared images use) waited for, in a poll on the
// connection and the signals' pipe. While the program starts, the server
// has a few seconds to answer (then Stalled says so, in one line); once it
// runs (Started) a server that stops answering is waited for as long as it
// takes, and a signal still ends the wait at once. After a signal nothing
// waits for the server any more.
#pragma once

#include "ui/backends/x11/xlib.h"

#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "ui/backends/posix/termination_signals.h"
#include "ui/types.h"

namespace ui::x11 {

// How long the X server may take to answer while the program starts.
constexpr TimeMs kAnswerLimitMs = 5000;

class DisplayConnection {
public:
    struct Waits {
        posix::TerminationSignals* signals = nullptr;  // a signal that came ends a wait
        TimeMs answer_limit_ms = kAnswerLimitMs;
    };

    // `name` is a display name such as ":0"; empty: the DISPLAY variable.
    // Fails when no server answers there within the limit, or a signal
    // came meanwhile.
    static base::Result<std::unique_ptr<DisplayConnection>> Open(const std::string& name, const Waits& waits);
    static base::Result<std::unique_ptr<DisplayConnection>> Open(const std::string& name) {
        return Open(name, Waits());
    }
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    Display* display() const { return display_; }
    int screen() const { return DefaultScreen(display_); }
    Window root() const { return RootWindow(display_, screen()); }
    int fd() const { return ConnectionNumber(display_); }
    // The server is gone; nothing more can be asked of it.
    bool Lost() const { return lost_; }
    // Looks at the socket without Xlib: a connection the server has closed
    // reads as its end. Called when the socket turns readable with nothing
    // for Xlib to take, so a closed connection is noticed even where Xlib
    // cannot report it without ending the process.
    void NoticeClosedSocket();
    // The server runs on this machine (shared memory can reach it).
    bool Local() const;

    enum class WaitEnd { Answered, Signalled, TimedOut, Lost };
    // Waits until the server has handled every request made so far, and
    // what it sent meanwhile (errors included) has been taken in: XSync,
    // waited for in the poll with the signals.
    WaitEnd Sync();
    // The last round trip of a program that is ending: waits at most
    // `limit_ms` for the server to have handled every request made so far,
    // a termination signal or not, so that what the program gives back as
    // it goes (the user's screen saver setting) holds before it is gone.
    WaitEnd SyncBeforeLeaving(TimeMs limit_ms);
    // The start is over: from now on a server that does not answer is
    // waited for without a limit.
    void Started() { started_ = true; }
    // Why the start could not go on, when a wait of it did not end with
    // the server's answer: one line.
    std::optional<std::string> Stalled() const;

    // The connection of `display`, when it is one of these (null otherwise).
    static DisplayConnection* Of(Display* display);

private:
    DisplayConnection(Display* display, const Waits& waits);
    static void OnConnectionLost(Display* display, void* self);
    // The wait of both: `limit_ms` at most; ended by the signals unless
    // `leaving`.
    WaitEnd Await(std::optional<TimeMs> limit_ms, bool leaving);

    Display* display_;
    Waits waits_;
    bool lost_ = false;
    bool started_ = false;
    WaitEnd stalled_ = WaitEnd::Answered;  // how the last wait that did not end with an answer ended
};

// XSync for `display`: through its DisplayConnection where it has one (see
// there); true when the server answered.
bool Sync(Display* display);

}  // namespace ui::x11
