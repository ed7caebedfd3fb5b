// ombrivel-idle's command line: its durations, its commands, its refusals.
#include "idle/options.h"

#include <gtest/gtest.h>

namespace idle {
namespace {

constexpr TimeMs kSecond = 1000;
constexpr TimeMs kMinute = 60 * kSecond;
constexpr TimeMs kHour = 60 * kMinute;

// Brackets keep the argument boundaries visible in a failure message: {"--after", "5"} shows as
// [--after][5], an empty argument as [], and an empty list as (none).
std::string Shown(const std::vector<std::string>& arguments) {
    std::string shown;
    for (const std::string& argument : arguments) shown += "[" + argument + "]";
    return shown.empty() ? "(none)" : shown;
}

TEST(ParseDuration, MinutesOrANumberWithAUnitFromOneSecondToADay) {
    struct Case {
        const char* text;
        TimeMs wait;
    };
    // A bare number counts minutes, so "1440", "24h" and "86400s" all reach the same upper limit
    // of 24 hours, which is itself still accepted. Leading zeros do not change the base: "007" is
    // seven minutes.
    const Case cases[] = {
        {"5", 5 * kMinute}, {"1", kMinute},      {"90s", 90 * kSecond}, {"1s", kSecond},        {"5m", 5 * kMinute},
        {"1h", kHour},      {"24h", 24 * kHour}, {"1440", 24 * kHour},  {"86400s", 24 * kHour}, {"007", 7 * kMinute},
    };
    for (const Case& c : cases) {
        const auto wait = ParseDuration(c.text);
        // ASSERT leaves the whole test at the first refusal, because reading *wait below needs a
        // value; the cases after it then do not run.
        ASSERT_TRUE(wait) << c.text << ": " << wait.error().message;
        EXPECT_EQ(*wait, c.wait) << c.text;
    }
}

TEST(ParseDuration, AnythingElseIsRefusedNamingTheText) {
    // Besides malformed texts, the list holds zero in several units, a 20-digit number too large
    // for 64 bits, and the first values past the limit in each unit: 25 hours, 1441 minutes and
    // 86401 seconds. Signs, spaces and fractions are refused, not skipped or rounded.
    for (const char* text : {"", "0", "0s", "0h", "-1", "+5", " 5", "5 ", "1.5", "5x", "s", "m5", "5ms", "1e3",
                             "99999999999999999999", "25h", "1441", "86401s"}) {
        const auto wait = ParseDuration(text);
        // The message must hold the text between single quotes, so even the empty text has
        // something to look for: two quotes side by side.
        const std::string shown = std::string("'").append(text).append("'");
        ASSERT_FALSE(wait) << shown << " gave " << *wait;
        EXPECT_NE(wait.error().message.find(shown), std::string::npos) << wait.error().message;
    }
}

TEST(DurationTexts, TheArgumentIsTheShortestAndReadsBackTheSame) {
    struct Case {
        TimeMs wait;
        const char* argument;
        const char* text;
    };
    // The argument takes the largest unit that divides the wait exactly: 90 seconds is no whole
    // number of minutes and stays 90s, 90 minutes becomes 90m, and 3661 seconds fits neither
    // minutes nor hours. The text instead splits the wait, leaves out units that are zero and uses
    // the singular for one.
    const Case cases[] = {
        {kSecond, "1s", "1 second"},
        {90 * kSecond, "90s", "1 minute 30 seconds"},
        {5 * kMinute, "5m", "5 minutes"},
        {kHour, "1h", "1 hour"},
        {90 * kMinute, "90m", "1 hour 30 minutes"},
        {kHour + kMinute + kSecond, "3661s", "1 hour 1 minute 1 second"},
        {24 * kHour, "24h", "24 hours"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DurationArgument(c.wait), c.argument);
        EXPECT_EQ(DurationText(c.wait), c.text);
        const auto back = ParseDuration(DurationArgument(c.wait));
        ASSERT_TRUE(back) << c.argument;
        EXPECT_EQ(*back, c.wait) << c.argument;
    }
}

TEST(ParseOptions, CommandsAndTheirOptions) {
    struct Case {
        std::vector<std::string> arguments;
        Command command;
        TimeMs after;
        // after_given tells a typed wait from the default one, which the wait alone cannot do when
        // both are five minutes.
        bool after_given, verbose;
    };
    // A repeated --after keeps the last value, so 1m then 2m gives 2 minutes, and a repeated
    // --enable is no conflict. Of --help and --version the first one wins. Either also drops what
    // stood before it, so "--after 10m --help" reports the default wait as not given, and it hides
    // errors on both sides, such as a missing DURATION or two commands that clash.
    const Case cases[] = {
        {{}, Command::Watch, kDefaultWait, false, false},
        {{"--after", "90s"}, Command::Watch, 90 * kSecond, true, false},
        {{"--after=90s"}, Command::Watch, 90 * kSecond, true, false},
        {{"--after", "5"}, Command::Watch, 5 * kMinute, true, false},  // the default, but given
        {{"--after", "1m", "--after", "2m"}, Command::Watch, 2 * kMinute, true, false},
        {{"--verbose"}, Command::Watch, kDefaultWait, false, true},
        {{"--verbose", "--after=1h"}, Command::Watch, kHour, true, true},
        {{"--enable"}, Command::Enable, kDefaultWait, false, false},
        {{"--after", "10m", "--enable"}, Command::Enable, 10 * kMinute, true, false},
        {{"--enable", "--enable"}, Command::Enable, kDefaultWait, false, false},
        {{"--disable"}, Command::Disable, kDefaultWait, false, false},
        {{"--status"}, Command::Status, kDefaultWait, false, false},
        {{"--status", "--after", "2h"}, Command::Status, 2 * kHour, true, false},
        // --help and --version answer, whatever comes with them
        {{"--help"}, Command::Help, kDefaultWait, false, false},
        {{"--version"}, Command::Version, kDefaultWait, false, false},
        {{"--after", "10m", "--help"}, Command::Help, kDefaultWait, false, false},
        {{"--enable", "--version", "--disable"}, Command::Version, kDefaultWait, false, false},
        {{"--help", "--bogus", "extra"}, Command::Help, kDefaultWait, false, false},
        {{"--version", "--after"}, Command::Version, kDefaultWait, false, false},
        {{"--disable", "--help", "--after", "5"}, Command::Help, kDefaultWait, false, false},
        {{"--help", "--version"}, Command::Help, kDefaultWait, false, false},
        {{"--version", "--help"}, Command::Version, kDefaultWait, false, false},
    };
    for (const Case& c : cases) {
        const auto options = ParseOptions(c.arguments);
        ASSERT_TRUE(options) << Shown(c.arguments) << ": " << options.error().message;
        EXPECT_EQ(options->command, c.command) << Shown(c.arguments);
        EXPECT_EQ(options->after, c.after) << Shown(c.arguments);
        EXPECT_EQ(options->after_given, c.after_given) << Shown(c.arguments);
        EXPECT_EQ(options->verbose, c.verbose) << Shown(c.arguments);
    }
}

TEST(ParseOptions, WrongCommandLinesAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    };
    // Each text is only a part of the message. When two commands clash, the later one is named:
    // "--status --enable" complains about --enable. The refusal of --after beside --disable holds
    // in either order.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-v"}, "unknown option '-v'"},
        {{"--verbose=yes"}, "unknown option '--verbose=yes'"},
        {{"--after"}, "--after needs a DURATION"},
        {{"--status", "--after"}, "--after needs a DURATION"},
        {{"--after", "0"}, "'0'"},
        {{"--after="}, "''"},
        {{"--after", "25h"}, "longer than 24 hours"},
        {{"extra"}, "unexpected argument 'extra'"},
        {{"--after", "5", "10"}, "unexpected argument '10'"},
        {{"--enable", "--disable"}, "--disable cannot go with another of --enable, --disable and --status"},
        {{"--status", "--enable"}, "--enable cannot go with another"},
        {{"--disable", "--status"}, "--status cannot go with another"},
        {{"--disable", "--after", "5m"}, "--disable takes no --after"},
        {{"--after=5m", "--disable"}, "--disable takes no --after"},
    };
    for (const Case& c : cases) {
        const auto options = ParseOptions(c.arguments);
        ASSERT_FALSE(options) << Shown(c.arguments);
        EXPECT_NE(options.error().message.find(c.says), std::string::npos)
            << Shown(c.arguments) << ": " << options.error().message;
        EXPECT_NE(options.error().message.find("(see ombrivel-idle --help)"), std::string::npos)
            << options.error().message;
        EXPECT_EQ(options.error().message.find('\n'), std::string::npos) << "one line";
    }
}

}  // namespace
}  // namespace idle
