// ombrivel-idle: starts the Ombrivel show after the chosen time without
// input, on every Linux desktop (options.h, watch_loop.h, setup.h).
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "Ombrivel/gnu_questions.h"
#include "idle/options.h"
#include "idle/setup.h"
#include "idle/watch_loop.h"
#include "ui/backends/posix/standard_streams.h"
#include "ui/backends/posix/termination_signals.h"

namespace {

int Run(int argc, char** argv) {
    // First of all: a termination signal from here on ends the program
    // with status 0, whenever it comes.
    ui::posix::TerminationSignals end_signals;
    const std::vector<std::string> arguments(argc > 1 ? argv + 1 : argv + argc, argv + argc);
    const auto options = idle::ParseOptions(arguments);
    if (!options) {
        std::cerr << "ombrivel-idle: " << options.error().message << std::endl;
        return 2;
    }
    const ombrivel::Question asked = options->command == idle::Command::Help      ? ombrivel::Question::Help
                                     : options->command == idle::Command::Version ? ombrivel::Question::Version
                                                                                  : ombrivel::Question::None;
    if (const auto status = ombrivel::AnswerIfAsked("ombrivel-idle", asked, idle::kHelp)) return *status;
    // A watcher's own lines go to standard error, whoever reads it; one
    // deaf to SIGTERM would have to be killed, with the show it started.
    ui::posix::FillClosedStandardError();
    ui::posix::IgnoreBrokenPipes();
    if (!end_signals.Armed()) {
        std::fprintf(stderr, "ombrivel-idle: cannot watch for SIGTERM, SIGINT and SIGHUP: %s\n",
                     end_signals.Problem().c_str());
        return 1;
    }
    if (options->command == idle::Command::Enable) return idle::Enable(*options, end_signals);
    if (options->command == idle::Command::Disable) return idle::Disable(end_signals);
    if (options->command == idle::Command::Status) return idle::Status(*options, end_signals);
    return idle::Watch(*options, end_signals);
}

}  // namespace

// Whatever is thrown (memory running out, say) ends the program with one line.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ombrivel-idle: %s\n", e.what());
        return 1;
    }
}
