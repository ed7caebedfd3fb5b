#include "ui/backends/x11/connection.h"

#include <X11/Xlib-xcb.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "ui/backends/posix/clock.h"
#include "ui/backends/posix/wait_once.h"
#include "ui/backends/x11/error_trap.h"

namespace ui::x11 {
namespace {

#if OMBRIVEL_HAVE_IO_ERROR_EXIT_HANDLER
// Called first when the connection breaks; returning lets the per-connection
// exit handler below decide what happens (Xlib's default prints and exits).
int IgnoreBrokenConnection(Display*) { return 0; }
#endif

// The connections open now, for Of (one or two in a process).
std::mutex& OpenLock() {
    static std::mutex lock;
    return lock;
}
std::vector<DisplayConnection*>& OpenConnections() {
    static std::vector<DisplayConnection*> open;
    return open;
}

// XOpenDisplay waits for the server's first answer inside Xlib, where no
// signal can end the wait: it runs on a thread of its own, and the wait for
// it in the poll. Should the server never answer, the thread is left to
// the process's end; what it shares with the caller lives as long as the
// last of them.
struct Connecting {
    std::atomic<Display*> display{nullptr};
    std::atomic<int> error{0};  // errno of a failed XOpenDisplay (it is the thread's own)
    int done[2] = {-1, -1};     // the thread writes a byte into [1] when XOpenDisplay has returned
    ~Connecting() {
        for (const int end : done)
            if (end >= 0) close(end);
    }
};

std::string SecondsText(TimeMs ms) {
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
    return std::to_string(ms) + " ms";
}

}  // namespace

base::Result<std::unique_ptr<DisplayConnection>> DisplayConnection::Open(const std::string& name, const Waits& waits) {
    const char* wanted = name.empty() ? nullptr : name.c_str();
    if (!wanted && !*XDisplayName(nullptr)) return base::make_error("no X display: DISPLAY is not set");
    const std::string shown = XDisplayName(wanted);
    auto connecting = std::make_shared<Connecting>();
    if (pipe2(connecting->done, O_CLOEXEC | O_NONBLOCK) != 0)
        return base::make_error(errno == EMFILE ? "cannot open display '" + shown + "': no file descriptor left"
                                                : "cannot open display '" + shown + "'");
    std::thread([connecting, name] {
        Display* opened = XOpenDisplay(name.empty() ? nullptr : name.c_str());
        if (!opened) connecting->error = errno;
        connecting->display = opened;
        const char byte = 1;
        if (write(connecting->done[1], &byte, 1) < 0) {}  // a full pipe says as much
    }).detach();

    const TimeMs deadline = posix::MonotonicNow() + waits.answer_limit_ms;
    posix::ReadableFd done(connecting->done[0]);
    for (;;) {
        char byte;
        if (read(connecting->done[0], &byte, 1) == 1) break;
        if (waits.signals && waits.signals->Came())
            return base::make_error("asked to end while waiting for the X server");
        if (posix::MonotonicNow() >= deadline)
            return base::make_error("the X server of display '" + shown + "' did not answer within " +
                                    SecondsText(waits.answer_limit_ms));
        posix::Pollable* const watched[] = {&done};
        posix::WaitOnce(watched, waits.signals, deadline);
    }
    Display* display = connecting->display.load();
    if (!display)
        return base::make_error("cannot open display '" + shown + "'" +
                                (connecting->error == EMFILE ? ": no file descriptor left" : ""));
    return std::unique_ptr<DisplayConnection>(new DisplayConnection(display, waits));
}

DisplayConnection::DisplayConnection(Display* display, const Waits& waits) : display_(display), waits_(waits) {
    InstallErrorRecorder();
#if OMBRIVEL_HAVE_IO_ERROR_EXIT_HANDLER
    XSetIOErrorHandler(&IgnoreBrokenConnection);
    XSetIOErrorExitHandler(display_, &DisplayConnection::OnConnectionLost, this);
#endif
    // Without the exit handler (libX11 before 1.7) Xlib's default handler
    // still ends the process when a request finds the connection broken;
    // NoticeClosedSocket catches the usual case first, in the event wait.
    const std::lock_guard<std::mutex> hold(OpenLock());
    OpenConnections().push_back(this);
}

void DisplayConnection::NoticeClosedSocket() {
    if (lost_) return;
    char byte = 0;
    const ssize_t got = recv(fd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) lost_ = true;
}

DisplayConnection::~DisplayConnection() {
    {
        const std::lock_guard<std::mutex> hold(OpenLock());
        std::erase(OpenConnections(), this);
    }
    // Closing waits for the server (XCloseDisplay syncs): only where it
    // answers now. Otherwise the process's end closes the socket, and the
    // server lets go of what was ours then. On a lost connection only the
    // exit handler keeps closing from ending the process.
    if (lost_ && !OMBRIVEL_HAVE_IO_ERROR_EXIT_HANDLER) return;
    if (lost_ || Sync() == WaitEnd::Answered) XCloseDisplay(display_);
}

void DisplayConnection::OnConnectionLost(Display*, void* self) { static_cast<DisplayConnection*>(self)->lost_ = true; }

bool DisplayConnection::Local() const {
    // ":0", "unix:0" and socket paths name this machine; "host:0" goes
    // through the network (an ssh-forwarded display, say).
    const std::string_view name = DisplayString(display_);
    return name.starts_with(':') || name.starts_with("unix:") || name.starts_with('/');
}

DisplayConnection::WaitEnd DisplayConnection::Sync() {
    return Await(started_ ? std::nullopt : std::optional<TimeMs>(waits_.answer_limit_ms), false);
}

DisplayConnection::WaitEnd DisplayConnection::SyncBeforeLeaving(TimeMs limit_ms) { return Await(limit_ms, true); }

DisplayConnection::WaitEnd DisplayConnection::Await(std::optional<TimeMs> limit_ms, bool leaving) {
    if (lost_) return WaitEnd::Lost;
    // What was asked goes out in any case (the server still handles what
    // reached it from a connection that has closed since).
    XFlush(display_);
    posix::TerminationSignals* const signals = leaving ? nullptr : waits_.signals;
    if (signals && signals->Came()) return stalled_ = WaitEnd::Signalled;
    if (!leaving && !started_ && stalled_ == WaitEnd::TimedOut) return WaitEnd::TimedOut;  // the start has given up
    // The answer to a request of XCB's own, after Xlib's, says the server
    // has handled them all.
    xcb_connection_t* xcb = XGetXCBConnection(display_);
    const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(xcb);
    xcb_flush(xcb);
    const std::optional<TimeMs> deadline =
        limit_ms ? std::optional<TimeMs>(posix::MonotonicNow() + *limit_ms) : std::nullopt;
    posix::ReadableFd socket(fd());
    for (;;) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(xcb, cookie.sequence, &reply, &error)) {
            std::free(reply);
            std::free(error);
            break;
        }
        if (xcb_connection_has_error(xcb)) {
            lost_ = true;
            return WaitEnd::Lost;
        }
        if (signals && signals->Came()) return stalled_ = WaitEnd::Signalled;
        if (deadline && posix::MonotonicNow() >= *deadline) return stalled_ = WaitEnd::TimedOut;
        posix::Pollable* const watched[] = {&socket};
        posix::WaitOnce(watched, signals, deadline);
    }
    // What came before the answer (errors of earlier requests among it)
    // goes to Xlib, which hands errors to the traps.
    XEventsQueued(display_, QueuedAfterReading);
    return lost_ ? WaitEnd::Lost : WaitEnd::Answered;
}

std::optional<std::string> DisplayConnection::Stalled() const {
    switch (stalled_) {
    case WaitEnd::Answered: return std::nullopt;
    case WaitEnd::Signalled: return "asked to end while waiting for the X server";
    case WaitEnd::TimedOut:
        return std::string("the X server of display '") + DisplayString(display_) + "' did not answer within " +
               SecondsText(waits_.answer_limit_ms);
    case WaitEnd::Lost: break;
    }
    return "the X server closed the connection";
}

DisplayConnection* DisplayConnection::Of(Display* display) {
    const std::lock_guard<std::mutex> hold(OpenLock());
    for (DisplayConnection* connection : OpenConnections())
        if (connection->display_ == display) return connection;
    return nullptr;
}

bool Sync(Display* display) {
    if (DisplayConnection* connection = DisplayConnection::Of(display))
        return connection->Sync() == DisplayConnection::WaitEnd::Answered;
    XSync(display, False);
    return true;
}

}  // namespace ui::x11
