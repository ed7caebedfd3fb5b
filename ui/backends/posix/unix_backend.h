// What the Unix backends (X11, Wayland) answer alike: the monotonic clock,
// the wait, errors as lines on standard error, and the process's
// arguments. A Unix backend is a common::RuledBackend (the window requests
// are the window rules'); what it has is the backend's one loop
// (posix::EventLoop over the backend's connection as its event source,
// and the termination signals), which the derived backend keeps and
// passes in, and the arguments.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/backends/common/ruled_backend.h"
#include "ui/backends/posix/event_loop.h"
#include "ui/backends/posix/process.h"
#include "ui/backends/posix/termination_signals.h"

namespace ui::posix {

class UnixBackend : public common::RuledBackend {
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
    // `loop` and `primitives` are the derived backend's, only kept here
    // (and used once the derived backend is made).
    UnixBackend(EventLoop& loop, common::WindowPrimitives& primitives, const common::StageArea& stage, bool takes_input,
                std::vector<std::string> arguments);

    bool Reachable() const override { return !loop_.source().Lost(); }
    // Queues an event the backend raises itself (see EventLoop::Post).
    void Post(const NativeEvent& event) { loop_.Post(event); }

private:
    EventLoop& loop_;
    ProcessArguments arguments_;
};

}  // namespace ui::posix
