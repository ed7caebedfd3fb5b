// The Linux program. Started as `ombrivel` it is the show (on Wayland or
// X11); started under the name `ombrivel-saver` (the link a screensaver
// daemon runs) it is the show in the window the daemon hands over.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "Ombrivel/gnu_questions.h"
#include "Ombrivel/linux_programs.h"

namespace {

int Run(int argc, char** argv) {
    // First of all: a termination signal from here on ends the program with
    // status 0, whenever it comes (while a window system opens, during the
    // start-up decode).
    ui::posix::TerminationSignals end_signals;
    const std::vector<std::string> arguments(argv, argv + argc);
    std::string_view name = arguments.empty() ? std::string_view() : std::string_view(arguments.front());
    name = name.substr(name.find_last_of('/') == std::string_view::npos ? 0 : name.find_last_of('/') + 1);
    const std::vector<std::string> options(arguments.empty() ? arguments.end() : arguments.begin() + 1,
                                           arguments.end());
    if (ombrivel::AskedOf(options) == ombrivel::Question::Version) {
        std::fputs(ombrivel::VersionAnswer(name.empty() ? "ombrivel" : name).c_str(), stdout);
        return 0;
    }
    if (name == "ombrivel-saver") return ombrivel::RunSaver(arguments, end_signals);
    return ombrivel::RunShow(arguments, end_signals);
}

}  // namespace

// Whatever is thrown outside the run loop's handlers (memory running out
// while starting, say) ends the program with one line.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ombrivel: %s\n", e.what());
        return 1;
    }
}
