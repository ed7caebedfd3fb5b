// The two questions every GNU program answers, asked as the first argument
// of the Linux program: `--version` of either name, and `--help` of the
// show (the saver answers its own, saver_options.h; ombrivel-idle too). The
// answer goes to standard output and the program ends with status 0; where
// it cannot be written, one line on standard error says why and the status
// is 1 (Answer). Any other command line keeps its meaning: the show's
// Windows-style "/s", "/c", "/p WINDOW" and the saver's options.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace ombrivel {

enum class Question { None, Help, Version };

// `options` is the command line after the program's name.
Question AskedOf(const std::vector<std::string>& options);

// "ombrivel 1.0.0" and the like: the name the program was started under.
std::string VersionAnswer(std::string_view program);

// The show's usage, its options in a line each.
extern const char* const kShowHelp;

// Writes `answer` to `out` and returns the program's exit status: 0, or 1
// once "PROGRAM: write error: REASON" is on `errors` when `out` did not take
// it all (a full disk, a closed standard output, a reader gone while
// SIGPIPE is ignored), as GNU programs end.
int Answer(std::string_view program, std::string_view answer, std::FILE* out = stdout, std::FILE* errors = stderr);

}  // namespace ombrivel
