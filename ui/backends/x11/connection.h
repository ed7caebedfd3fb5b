// The connection to the X server: opened once, closed on destruction, and
// told apart from a connection that died under us.
//
// When the server goes away (it was stopped, the session ended) Xlib
// normally prints a line and ends the process from inside whatever call
// noticed it. Here the loss is recorded instead and every later Xlib call
// on the connection does nothing, so the backend can report it as an event
// and the program can end through its own run loop.
#pragma once

#include "ui/backends/x11/xlib.h"

#include <memory>
#include <string>

#include "base/result.h"

namespace ui::x11 {

class DisplayConnection {
public:
    // `name` is a display name such as ":0"; empty: the DISPLAY variable.
    static base::Result<std::unique_ptr<DisplayConnection>> Open(const std::string& name);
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

private:
    explicit DisplayConnection(Display* display);
    static void OnConnectionLost(Display* display, void* self);

    Display* display_;
    bool lost_ = false;
};

}  // namespace ui::x11
