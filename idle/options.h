// The command line of ombrivel-idle:
//
//   ombrivel-idle [--after DURATION] [--verbose]   watch, in this session
//   ombrivel-idle --enable [--after DURATION]      autostart it, and start it now
//   ombrivel-idle --disable                        the reverse
//   ombrivel-idle --status [--after DURATION]      what it does, and what stands in its way
//   ombrivel-idle --help | --version
//
// DURATION is minutes as a plain number ("5"), or a number with a unit:
// "90s", "5m", "1h"; from one second to 24 hours. Anything else is an
// error of one line (exit status 2).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "ui/types.h"

namespace idle {

using ui::TimeMs;

constexpr TimeMs kShortestWait = 1000;
constexpr TimeMs kLongestWait = 24 * 60 * 60 * 1000;
constexpr TimeMs kDefaultWait = 5 * 60 * 1000;

base::Result<TimeMs> ParseDuration(std::string_view text);
// The shortest DURATION that means `wait`, as the command line takes it
// ("1h", "5m", "90s").
std::string DurationArgument(TimeMs wait);
// `wait` for people: "5 minutes", "90 seconds", "1 hour 30 minutes".
std::string DurationText(TimeMs wait);

enum class Command { Watch, Enable, Disable, Status, Help, Version };

struct Options {
    Command command = Command::Watch;
    TimeMs after = kDefaultWait;
    bool after_given = false;
    bool verbose = false;
};

// `arguments`: the command line after the program's name. --help and
// --version answer whatever follows them.
base::Result<Options> ParseOptions(const std::vector<std::string>& arguments);

extern const char* const kHelp;

}  // namespace idle
