// The two questions every GNU program answers: `--help` and `--version`.
// Each Linux program finds them on its own command line, by its own rules
// (AskedOf for the show, saver_options.h for the saver, idle/options.h,
// the scenario runner's options.h), and answers them here, once for all:
// the answer goes to standard output and the program ends with status 0;
// where it cannot be written, one line on standard error says why and the
// status is 1. Any other command line keeps its meaning: the show's
// Windows-style "/s", "/c", "/p WINDOW" and the saver's options.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrivel {

enum class Question { None, Help, Version };

// The show's questions: the whole first argument. `options` is the command
// line after the program's name.
Question AskedOf(const std::vector<std::string>& options);

// "ombrivel 1.0.0" and the like: the name the program was started under.
std::string VersionAnswer(std::string_view program);

// The show's usage, its options in a line each.
extern const char* const kShowHelp;

// The program's answer to `asked`, its `help` text or its version, and the
// exit status it ends with: 0, or 1 once "PROGRAM: write error: REASON" is
// on `errors` when `out` did not take it all (a full disk, a closed
// standard output, a reader gone), as GNU programs end. SIGPIPE is ignored
// from here on, so that a reader gone is such an error and not the end of
// the process. Nothing, and nothing written, when no question was asked.
std::optional<int> AnswerIfAsked(std::string_view program, Question asked, std::string_view help,
                                 std::FILE* out = stdout, std::FILE* errors = stderr);

}  // namespace ombrivel
