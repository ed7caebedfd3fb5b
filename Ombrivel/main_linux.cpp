// The Linux program. Started as `ombrivel` it is the show (on Wayland or
// X11); started under the name `ombrivel-saver` (the link a screensaver
// daemon runs) it is the show in the window the daemon hands over.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Ombrivel/gnu_questions.h"
#include "Ombrivel/linux_programs.h"
#include "Ombrivel/saver_options.h"
#include "ui/backends/posix/standard_streams.h"

namespace {

int Run(int argc, char** argv) {
    // First of all: a termination signal from here on ends the program with
    // status 0, whenever it comes (while a window system opens, during the
    // start-up decode).
    ui::posix::TerminationSignals end_signals;
    const std::vector<std::string> arguments(argv, argv + argc);
    std::string_view name = arguments.empty() ? std::string_view() : std::string_view(arguments.front());
    name = name.substr(name.find_last_of('/') == std::string_view::npos ? 0 : name.find_last_of('/') + 1);
    const std::string program(name.empty() ? "ombrivel" : name);
    const bool saver = name == "ombrivel-saver";
    const std::vector<std::string> options(arguments.empty() ? arguments.end() : arguments.begin() + 1,
                                           arguments.end());
    // The saver's command line is read first: its questions are its own
    // (saver_options.h), and a wrong one ends it with status 2.
    std::optional<saver::Options> saver_options;
    if (saver) {
        const char* variable = std::getenv("XSCREENSAVER_WINDOW");
        auto parsed = saver::ParseOptions(options, variable ? std::optional<std::string>(variable) : std::nullopt);
        if (!parsed) {
            std::fprintf(stderr, "ombrivel-saver: %s; %s\n", parsed.error().message.c_str(), saver::kUsage);
            return 2;
        }
        saver_options = std::move(parsed).value();
    }
    // The answers need nothing of what follows; standard output is still as
    // the program was given it, closed or not.
    const ombrivel::Question asked = saver ? saver_options->asked : ombrivel::AskedOf(options);
    const std::string help = saver ? std::string(saver::kUsage) + "\n" : std::string(ombrivel::kShowHelp);
    if (const auto status = ombrivel::AnswerIfAsked(program, asked, help)) return *status;

    // The show's warnings go to standard error, whoever reads it, if anyone.
    ui::posix::FillClosedStandardError();
    ui::posix::IgnoreBrokenPipes();
    // A show deaf to SIGTERM would have to be killed: none starts.
    if (!end_signals.Armed()) {
        std::fprintf(stderr, "%s: cannot watch for SIGTERM, SIGINT and SIGHUP: %s\n", program.c_str(),
                     end_signals.Problem().c_str());
        return 1;
    }
    if (saver) return ombrivel::RunSaver(arguments.front(), saver_options->target, end_signals);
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
