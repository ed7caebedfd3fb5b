/*
 * Turns the command line into an Options value or a one-line error, and turns waits back into
 * text. ParseOptions walks the arguments once, from left to right, and passes the value of --after
 * to ParseDuration, so that every wait it returns lies between kShortestWait and kLongestWait.
 * DurationArgument writes a wait in the form ParseDuration reads, while DurationText is for
 * messages only. Nothing here prints or exits: errors go back to the caller, with a pointer to
 * --help added by Refused.
 */
#include "idle/options.h"

#include <limits>

namespace idle {
namespace {

constexpr TimeMs kSecond = 1000;
constexpr TimeMs kMinute = 60 * kSecond;
constexpr TimeMs kHour = 60 * kMinute;

std::string Plural(TimeMs count, const char* unit) {
    return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
}

base::Error Refused(const std::string& why) { return base::make_error(why + " (see ombrivel-idle --help)"); }

}  // namespace

base::Result<TimeMs> ParseDuration(std::string_view text) {
    std::string shown = "'";
    shown.append(text).append("'");
    TimeMs unit_ms = kMinute;  // a plain number is minutes
    std::string_view digits = text;
    if (!digits.empty()) {
        // A unit of 0 stands for "no unit letter": the last character then stays among the digits,
        // and the loop below judges it. So "5" is read as minutes, and "5x" fails at the x.
        switch (digits.back()) {
        case 's': unit_ms = kSecond; break;
        case 'm': unit_ms = kMinute; break;
        case 'h': unit_ms = kHour; break;
        default: unit_ms = 0; break;
        }
        if (unit_ms != 0) digits.remove_suffix(1);
        else unit_ms = kMinute;
    }
    // Reached by an empty text and by a lone unit such as "h", whose only character was taken off
    // above.
    if (digits.empty())
        return Refused("--after: " + shown + " is no duration: a number of minutes, or one with s, m or h");
    TimeMs count = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return Refused("--after: " + shown + " is no duration: a number of minutes, or one with s, m or h");
        // Anything past a day is refused below; stop counting well before overflowing.
        if (count <= kLongestWait) count = count * 10 + (c - '0');
    }
    // Dividing the limit avoids a product that could overflow. For "25h", 86400000 / 3600000 is
    // 24, and 25 is refused; "24h" and "1440m" just pass.
    if (count > kLongestWait / unit_ms) return Refused("--after: " + shown + " is longer than 24 hours");
    const TimeMs wait = count * unit_ms;
    // Only a count of zero ends here ("0", "0s"), as one of the smallest unit is already 1000 ms.
    if (wait < kShortestWait) return Refused("--after: " + shown + " is shorter than 1 second");
    return wait;
}

// The largest unit that divides the wait evenly is used: 5400000 ms is 5400 s, no whole number of
// hours but 90 minutes, so "90m". A part of a second is dropped.
std::string DurationArgument(TimeMs wait) {
    const TimeMs seconds = wait / 1000;
    if (seconds % 3600 == 0) return std::to_string(seconds / 3600) + "h";
    if (seconds % 60 == 0) return std::to_string(seconds / 60) + "m";
    return std::to_string(seconds) + "s";
}

std::string DurationText(TimeMs wait) {
    const TimeMs seconds = wait / 1000;
    std::string text;
    const auto add = [&](TimeMs count, const char* unit) {
        if (count == 0) return;
        if (!text.empty()) text += ' ';
        text += Plural(count, unit);
    };
    // Each unit takes what the larger ones leave: 3661 s gives 1 hour, then 61 % 60 = 1 minute,
    // then 1 second. Units that come to zero are left out.
    add(seconds / 3600, "hour");
    add(seconds / 60 % 60, "minute");
    add(seconds % 60, "second");
    return text.empty() ? "0 seconds" : text;
}

base::Result<Options> ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    bool command_given = false;
    const auto command = [&](Command wanted, const std::string& option) -> base::Result<void> {
        // Giving the same command twice is accepted. The flag is needed because options.command
        // starts as Watch, which would otherwise clash with the first command given.
        if (command_given && options.command != wanted)
            return Refused(option + " cannot go with another of --enable, --disable and --status");
        options.command = wanted;
        command_given = true;
        return {};
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A fresh Options is returned, so whatever came before is forgotten; an error further left
        // has already returned, though, and wins over --help.
        if (argument == "--help") return Options{Command::Help};
        if (argument == "--version") return Options{Command::Version};
        base::Result<void> taken;
        if (argument == "--enable") taken = command(Command::Enable, argument);
        else if (argument == "--disable") taken = command(Command::Disable, argument);
        else if (argument == "--status") taken = command(Command::Status, argument);
        else if (argument == "--verbose") options.verbose = true;
        else if (argument == "--after" || argument.starts_with("--after=")) {
            std::string value;
            if (argument == "--after") {
                if (i + 1 == arguments.size()) return Refused("--after needs a DURATION");
                // The next word is taken whatever it looks like, and skipped by the loop: in
                // "--after --verbose" it is ParseDuration that refuses "--verbose". When --after
                // is repeated, the last one counts.
                value = arguments[++i];
            } else {
                value = argument.substr(std::string_view("--after=").size());
            }
            auto wait = ParseDuration(value);
            if (!wait) return wait.error();
            options.after = *wait;
            options.after_given = true;
        } else if (argument.starts_with("-")) {
            return Refused("unknown option '" + argument + "'");
        } else {
            return Refused("unexpected argument '" + argument + "'");
        }
        if (!taken) return taken.error();
    }
    // Checked after the loop, so that the order of the two options makes no difference.
    if (options.command == Command::Disable && options.after_given) return Refused("--disable takes no --after");
    return options;
}

const char* const kHelp =
    "Usage: ombrivel-idle [--after DURATION] [--verbose]\n"
    "   or: ombrivel-idle --enable [--after DURATION]\n"
    "   or: ombrivel-idle --disable | --status\n"
    "Starts the Ombrivel show (ombrivel) after DURATION without input in\n"
    "this session, never while a video or a presentation holds the screen\n"
    "awake, and again after the next idle time once you have been active.\n"
    "\n"
    "  --after DURATION  minutes (5), or with a unit: 90s, 5m, 1h; from 1\n"
    "                    second to 24 hours (default 5 minutes)\n"
    "  --verbose         a line for each event, with its time\n"
    "  --enable          start it with every session of yours (an autostart\n"
    "                    entry), and now\n"
    "  --disable         remove that entry and end the watcher that runs\n"
    "  --status          whether it is enabled and runs, what it watches,\n"
    "                    what holds the show off now, and whether the\n"
    "                    desktop blanks or locks the screen first\n"
    "  --help            this text, and nothing else\n"
    "  --version         the version, and nothing else\n"
    "\n"
    "Idle time comes from the compositor on Wayland (ext_idle_notifier_v1 or\n"
    "org_kde_kwin_idle), GNOME's or Cinnamon's idle monitor, or the X\n"
    "server (MIT-SCREEN-SAVER). One watcher runs a session.\n"
    "Exit status: 0 when it ends (SIGTERM, SIGINT, SIGHUP, the session\n"
    "ending); 1 when there is nothing to watch or the setup failed; 2 for a\n"
    "wrong command line. See man ombrivel-idle.\n";

}  // namespace idle
