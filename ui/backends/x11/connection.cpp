#include "ui/backends/x11/connection.h"

#include <sys/socket.h>

#include <cerrno>
#include <string_view>

#include "ui/backends/x11/error_trap.h"

namespace ui::x11 {
namespace {

#if OMBRIVEL_HAVE_IO_ERROR_EXIT_HANDLER
// Called first when the connection breaks; returning lets the per-connection
// exit handler below decide what happens (Xlib's default prints and exits).
int IgnoreBrokenConnection(Display*) { return 0; }
#endif

}  // namespace

base::Result<std::unique_ptr<DisplayConnection>> DisplayConnection::Open(const std::string& name) {
    const char* wanted = name.empty() ? nullptr : name.c_str();
    if (!wanted && !*XDisplayName(nullptr)) return base::make_error("no X display: DISPLAY is not set");
    Display* display = XOpenDisplay(wanted);
    if (!display) return base::make_error(std::string("cannot open display '") + XDisplayName(wanted) + "'");
    return std::unique_ptr<DisplayConnection>(new DisplayConnection(display));
}

DisplayConnection::DisplayConnection(Display* display) : display_(display) {
    InstallErrorRecorder();
#if OMBRIVEL_HAVE_IO_ERROR_EXIT_HANDLER
    XSetIOErrorHandler(&IgnoreBrokenConnection);
    XSetIOErrorExitHandler(display_, &DisplayConnection::OnConnectionLost, this);
#endif
    // Without the exit handler (libX11 before 1.7) Xlib's default handler
    // still ends the process when a request finds the connection broken;
    // NoticeClosedSocket catches the usual case first, in the event wait.
}

void DisplayConnection::NoticeClosedSocket() {
    if (lost_) return;
    char byte = 0;
    const ssize_t got = recv(fd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) lost_ = true;
}

DisplayConnection::~DisplayConnection() {
    // Closing flushes; on a lost connection only the exit handler keeps
    // that from ending the process.
    if (!lost_ || OMBRIVEL_HAVE_IO_ERROR_EXIT_HANDLER) XCloseDisplay(display_);
}

void DisplayConnection::OnConnectionLost(Display*, void* self) { static_cast<DisplayConnection*>(self)->lost_ = true; }

bool DisplayConnection::Local() const {
    // ":0", "unix:0" and socket paths name this machine; "host:0" goes
    // through the network (an ssh-forwarded display, say).
    const std::string_view name = DisplayString(display_);
    return name.starts_with(':') || name.starts_with("unix:") || name.starts_with('/');
}

}  // namespace ui::x11
