// ombrivel-saver: the show for Linux screensaver daemons (XScreenSaver,
// xsecurelock, MATE, xfce4-screensaver). The same program, windows and
// handlers as ombrivel, drawn into the window the daemon hands over (see
// saver_options.h), which the show takes for the screen and follows in
// size. Input and locking are the daemon's: the saver takes no key or
// pointer event, grabs nothing and hides no pointer, and never ends by
// itself. SIGTERM, SIGINT or SIGHUP, the given window's end, or the X
// server's end stop it with status 0.
//
// Exit status: 0 when stopped; 1 when there is no display or the window
// given names no window; 2 for a wrong command line.
#include <cstdio>
#include <string>

#include "Ombrivel/linux_programs.h"
#include "Ombrivel/ombrivel.h"
#include "Ombrivel/saver_options.h"
#include "ui/backends/x11/x11_backend.h"

namespace ombrivel {

int RunSaver(const std::string& program_path, const saver::Target& target, ui::posix::TerminationSignals& end_signals) {
    ui::x11::X11Options options;
    options.takes_input = false;
    options.end_signals = &end_signals;
    switch (target.kind) {
    case saver::Target::Kind::GivenWindow:
        options.stage = ui::x11::X11Options::StageKind::GivenWindow;
        options.window = target.window;
        break;
    case saver::Target::Kind::RootWindow: options.stage = ui::x11::X11Options::StageKind::RootWindow; break;
    case saver::Target::Kind::OwnWindow: options.stage = ui::x11::X11Options::StageKind::OwnWindow; break;
    }
    // The program's own command line is not the show's: it runs in show mode.
    auto backend = ui::x11::X11Backend::Open({program_path}, options);
    if (end_signals.Came()) return 0;  // asked to end while the display was opened
    if (!backend) {
        std::fprintf(stderr, "ombrivel-saver: %s\n", backend.error().message.c_str());
        return 1;
    }
    return RunOmbrivel(**backend, nullptr, ShowFit::FollowScreen);
}

}  // namespace ombrivel
