#include "idle/sources/x11_idle.h"

#include <X11/extensions/scrnsaver.h>

#include "ui/backends/posix/clock.h"
#include "ui/backends/x11/connection.h"
#include "ui/backends/x11/error_trap.h"

namespace idle {
namespace {

// The protocol carries the timer's seconds in 16 signed bits.
constexpr int kLongestTimeout = 32767;
// How long an ending watcher waits for the server to take the user's screen
// saver setting back: a server that does not answer is not waited for longer.
constexpr ui::TimeMs kGiveBackLimitMs = 1000;

}  // namespace

base::Result<std::unique_ptr<X11Idle>> X11Idle::Open(ui::posix::TerminationSignals* signals) {
    auto connection =
        ui::x11::DisplayConnection::Open("", ui::x11::DisplayConnection::Waits{signals, ui::x11::kAnswerLimitMs});
    if (!connection) return base::make_error("X11: " + connection.error().message);
    if ((*connection)->Sync() != ui::x11::DisplayConnection::WaitEnd::Answered)
        return base::make_error("X11: " + (*connection)->Stalled().value_or("the X server did not answer"));
    (*connection)->Started();  // from here on the watcher waits for the server as long as it takes
    int event_base = 0, error_base = 0;
    if (!XScreenSaverQueryExtension((*connection)->display(), &event_base, &error_base))
        return base::make_error(std::string("X11 (") + DisplayString((*connection)->display()) +
                                "): no MIT-SCREEN-SAVER");
    return std::unique_ptr<X11Idle>(new X11Idle(std::move(connection).value(), event_base));
}

X11Idle::X11Idle(std::unique_ptr<ui::x11::DisplayConnection> connection, int event_base)
    : connection_(std::move(connection)), event_base_(event_base) {
    XGetScreenSaver(connection_->display(), &saved_.timeout, &saved_.interval, &saved_.prefer_blanking,
                    &saved_.allow_exposures);
}

X11Idle::~X11Idle() {
    if (!armed_ || connection_->Lost()) return;
    Display* d = connection_->display();
    if (on_) XForceScreenSaver(d, ScreenSaverReset);
    if (external_) XScreenSaverUnsetAttributes(d, connection_->root());
    XSetScreenSaver(d, saved_.timeout, saved_.interval, saved_.prefer_blanking, saved_.allow_exposures);
    // Handled before the watcher is gone (a signal or not): the next
    // watcher, started as soon as this one's lock is free, would otherwise
    // read this one's setting for the user's.
    connection_->SyncBeforeLeaving(kGiveBackLimitMs);
}

std::string X11Idle::Name() const {
    return std::string("MIT-SCREEN-SAVER (X11, ") + DisplayString(connection_->display()) + ")";
}

ui::TimeMs X11Idle::LongestWait() const { return static_cast<ui::TimeMs>(kLongestTimeout) * 1000; }

void X11Idle::Arm(ui::TimeMs wait, IdleListener& listener) {
    listener_ = &listener;
    armed_ = true;
    Display* d = connection_->display();
    // The external screen saver: a window nobody sees. Another client may
    // hold that place already (BadAccess); the timer works without it.
    {
        ui::x11::ErrorTrap trap(d);
        XSetWindowAttributes attributes{};
        XScreenSaverSetAttributes(d, connection_->root(), -1, -1, 1, 1, 0, 0, InputOnly, nullptr, 0, &attributes);
        external_ = !trap.Failed();
    }
    XScreenSaverSelectInput(d, connection_->root(), ScreenSaverNotifyMask);
    // A screen saver left on (by a watcher that was killed, say) would
    // never say On again.
    XScreenSaverInfo info{};
    if (connection_->Sync() == ui::x11::DisplayConnection::WaitEnd::Answered &&
        XScreenSaverQueryInfo(d, connection_->root(), &info) && info.state == ScreenSaverOn)
        XForceScreenSaver(d, ScreenSaverReset);
    const int seconds = static_cast<int>((wait + 999) / 1000);
    // Neither blanking nor the server's pattern: the external window, or,
    // without it, the screen as it is.
    XSetScreenSaver(d, seconds, 0, DontPreferBlanking, AllowExposures);
    XFlush(d);
}

bool X11Idle::Lost() const { return connection_->Lost(); }

void X11Idle::ShowStarting() {
    show_started_ = ui::posix::MonotonicNow();
    if (!on_ || connection_->Lost()) return;
    on_ = false;  // the Off this causes is not the user's
    XForceScreenSaver(connection_->display(), ScreenSaverReset);
    connection_->Sync();
}

void X11Idle::ShowEnded() {
    if (connection_->Lost() || !listener_) return;
    XScreenSaverInfo info{};
    if (connection_->Sync() != ui::x11::DisplayConnection::WaitEnd::Answered ||
        !XScreenSaverQueryInfo(connection_->display(), connection_->root(), &info))
        return;
    // Input since the show started: the last input is more recent than that.
    const ui::TimeMs shown_for = ui::posix::MonotonicNow() - show_started_;
    if (static_cast<ui::TimeMs>(info.idle) < shown_for) listener_->OnActive();
}

int X11Idle::fd() const { return connection_->fd(); }

ui::posix::Pollable::Prepared X11Idle::PrepareToWait() {
    XFlush(connection_->display());
    return XQLength(connection_->display()) > 0 ? Prepared::EventsCame : Prepared::Wait;
}

// A socket the server closed reads as readable: looking marks it lost.
void X11Idle::FinishWait(bool readable) {
    if (readable) connection_->NoticeClosedSocket();
}

void X11Idle::Dispatch() {
    Display* d = connection_->display();
    while (!connection_->Lost() && XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        if (connection_->Lost() || event.type != event_base_ + ScreenSaverNotify) continue;
        const auto& notify = reinterpret_cast<const XScreenSaverNotifyEvent&>(event);
        if (notify.state == ScreenSaverOn && !on_) {
            on_ = true;
            if (listener_) listener_->OnIdle();
        } else if (notify.state == ScreenSaverOff && on_) {
            on_ = false;
            if (listener_) listener_->OnActive();
        }
    }
}

}  // namespace idle
