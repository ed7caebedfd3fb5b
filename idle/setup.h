// Setting the watcher up, in one command each:
//
//   --enable   writes the autostart entry (autostart.h), or where the
//              session runs none (sway, Hyprland, river) says the line for
//              the compositor's configuration instead; starts the watcher
//              now, detached from the terminal (a watcher already running
//              with another wait is ended first); says what it did, which
//              idle source the watcher found, and the desktop's own
//              blanking that would come first (desktop_blanking.h).
//   --disable  removes the entry and ends the running watcher.
//   --status   whether it is enabled, whether it runs and with what wait
//              and source, what holds the show off now, and the desktop's
//              own blanking.
//
// Exit status 1, with one line, when the autostart folder cannot be had
// (no HOME) or written, or the watcher finds no idle source; nothing is
// left half-done then.
#pragma once

#include "idle/options.h"
#include "ui/backends/posix/termination_signals.h"

namespace idle {

int Enable(const Options& options, ui::posix::TerminationSignals& signals);
int Disable(ui::posix::TerminationSignals& signals);
int Status(const Options& options, ui::posix::TerminationSignals& signals);

}  // namespace idle
