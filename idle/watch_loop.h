// ombrivel-idle watching: the session's idle source, the inhibitors, the
// show, and the one loop that polls them (posix::WaitOnce) with the
// termination signals. It sleeps in that poll until the compositor, the
// bus or the show says something, or the rules have a time coming; no
// timer ticks meanwhile.
//
// Exit status: 0 when it ends (a termination signal, the session gone, or
// another watcher runs in this session already); 1 when the session has no
// idle source.
//
// Started by --enable, it says how its start went on the pipe that
// OMBRIVEL_IDLE_READY_FD names, in one line: "ready SOURCE", "running PID"
// (another watcher runs) or "failed WHY".
#pragma once

#include "idle/options.h"
#include "ui/backends/posix/termination_signals.h"

namespace idle {

constexpr const char* kReadyFdVariable = "OMBRIVEL_IDLE_READY_FD";

int Watch(const Options& options, ui::posix::TerminationSignals& signals);

// This program's own path (/proc/self/exe), "" when unknown.
std::string SelfPath();

}  // namespace idle
