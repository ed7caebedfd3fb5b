// The Linux program. Started as `ombrivel` it is the show (on Wayland or
// X11); started under the name `ombrivel-saver` (the link a screensaver
// daemon runs) it is the show in the window the daemon hands over.
#include <string>
#include <string_view>
#include <vector>

#include "Ombrivel/linux_programs.h"

int main(int argc, char** argv) {
    // First of all: a termination signal from here on ends the program with
    // status 0, whenever it comes (while a window system opens, during the
    // start-up decode).
    ui::posix::TerminationSignals end_signals;
    const std::vector<std::string> arguments(argv, argv + argc);
    std::string_view name = arguments.empty() ? std::string_view() : std::string_view(arguments.front());
    name = name.substr(name.find_last_of('/') == std::string_view::npos ? 0 : name.find_last_of('/') + 1);
    if (name == "ombrivel-saver") return ombrivel::RunSaver(arguments, end_signals);
    return ombrivel::RunShow(arguments, end_signals);
}
