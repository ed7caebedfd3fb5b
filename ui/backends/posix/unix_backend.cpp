/*
 * Answers the clock, wait, error and argument questions of a Unix backend by handing each one to
 * the loop, the kept arguments or a posix helper.
 */
#include "ui/backends/posix/unix_backend.h"

#include "ui/backends/posix/clock.h"

namespace ui::posix {

// The base receives the lambda before loop_ is bound; it reaches loop_ through `this` only when
// called, so nothing may post during the base's construction.
UnixBackend::UnixBackend(EventLoop& loop, common::WindowPrimitives& primitives, const common::StageArea& stage,
                         bool takes_input, std::vector<std::string> arguments)
    : RuledBackend(primitives, stage, takes_input, [this](const NativeEvent& e) { loop_.Post(e); }),
      loop_(loop),
      arguments_(std::move(arguments)) {}

TimeMs UnixBackend::now() { return MonotonicNow(); }

void UnixBackend::wait_events(std::optional<TimeMs> deadline, std::vector<NativeEvent>& out) {
    loop_.Wait(deadline, out);
}

void UnixBackend::report_error(const std::string& caption, const std::string& text) { ReportErrorLine(caption, text); }

std::string UnixBackend::command_line() { return arguments_.CommandLine(); }

std::string UnixBackend::program_path() { return arguments_.ProgramPath(); }

}  // namespace ui::posix
