// The Linux program's two ways to run, chosen by the name it is started
// under (main_linux.cpp): `ombrivel`, the show on the desktop's window
// system, and `ombrivel-saver`, the show in a window a screensaver daemon
// hands over. Both end with status 0 on SIGTERM, SIGINT or SIGHUP, which
// `end_signals` (made first thing in main) has been watching since the
// process started.
#pragma once

#include <string>
#include <vector>

#include "Ombrivel/saver_options.h"
#include "ui/backends/posix/termination_signals.h"

namespace ombrivel {

// `arguments` is the whole argv, program path first. Returns the exit status.
int RunShow(const std::vector<std::string>& arguments, ui::posix::TerminationSignals& end_signals);
// `target` is where the saver's command line says it draws (main reads it
// before anything else: a wrong one, and its questions, need no display).
int RunSaver(const std::string& program_path, const saver::Target& target, ui::posix::TerminationSignals& end_signals);

}  // namespace ombrivel
