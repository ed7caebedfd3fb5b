// What the Unix backends (X11, Wayland) answer alike: the monotonic clock,
// the wait (posix::EventLoop over the backend's connection, which each
// backend implements as an EventSource), errors as lines on standard
// error, and the process's arguments. The window requests are the window
// rules' (common::RuledBackend).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/backends/common/ruled_backend.h"
#include "ui/backends/posix/event_loop.h"
#include "ui/backends/posix/event_source.h"
#include "ui/backends/posix/process.h"
#include "ui/backends/posix/termination_signals.h"

namespace ui::posix {

class UnixBackend : public common::RuledBackend, protected EventSource {
public:
    TimeMs now() override;
    // Neither window system passes a start request of this kind.
    TWindowState requested_window_state() override { return wsNormal; }
    void wait_events(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out) override;
    void report_error(const std::string& caption, const std::string& text) override;
    std::string command_line() override;
    std::string program_path() override;

    // Why the window system ended the show when that was a fault (the
    // compositor refused a request of ours, shared memory could not be
    // had): one line for the user. Nothing when the show ended as shows
    // end (a key, a signal, the window system going away).
    virtual std::optional<std::string> Fault() const { return std::nullopt; }

protected:
    // `primitives` are the derived backend's, only kept here; `signals`
    // (may be null) end the run loop, and the caller keeps them alive.
    UnixBackend(common::WindowPrimitives& primitives, const common::StageArea& stage, bool takes_input,
                std::vector<std::string> arguments, TerminationSignals* signals);

    bool Reachable() const override { return !Lost(); }
    // Queues an event the backend raises itself (see EventLoop::Post).
    void Post(const NativeEvent& event) { loop_.Post(event); }

private:
    ProcessArguments arguments_;
    EventLoop loop_;
};

}  // namespace ui::posix
