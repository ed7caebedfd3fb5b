#include "ui/backends/x11/display_connection.h"

#include <string_view>

#include "ui/backends/x11/error_trap.h"

namespace ui::x11 {
namespace {

// Called first when the connection breaks; returning lets the per-connection
// exit handler below decide what happens (Xlib's default prints and exits).
int IgnoreBrokenConnection(Display*) { return 0; }

}  // namespace

base::Result<std::unique_ptr<DisplayConnection>> DisplayConnection::Open(const std::string& name) {
    const char* wanted = name.empty() ? nullptr : name.c_str();
    Display* display = XOpenDisplay(wanted);
    if (!display) return base::make_error(std::string("cannot open display '") + XDisplayName(wanted) + "'");
    return std::unique_ptr<DisplayConnection>(new DisplayConnection(display));
}

DisplayConnection::DisplayConnection(Display* display) : display_(display) {
    InstallErrorRecorder();
    XSetIOErrorHandler(&IgnoreBrokenConnection);
    XSetIOErrorExitHandler(display_, &DisplayConnection::OnConnectionLost, this);
}

DisplayConnection::~DisplayConnection() { XCloseDisplay(display_); }

void DisplayConnection::OnConnectionLost(Display*, void* self) { static_cast<DisplayConnection*>(self)->lost_ = true; }

bool DisplayConnection::Local() const {
    // ":0", "unix:0" and socket paths name this machine; "host:0" goes
    // through the network (an ssh-forwarded display, say).
    const std::string_view name = DisplayString(display_);
    return name.starts_with(':') || name.starts_with("unix:") || name.starts_with('/');
}

}  // namespace ui::x11
