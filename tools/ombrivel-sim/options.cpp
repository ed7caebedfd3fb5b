/*
 * Reads the argument list into an Options value, or gives back an error at the first argument it
 * can't accept. ParseOptions walks left to right and takes each option together with the argument
 * after it, except for "--" and "--help", which stand alone. Numbers are parsed as long long
 * through ParseInt and ParsePair and range-checked before they are stored. A repeated option
 * overwrites the earlier value.
 */
#include "options.h"

#include <charconv>

#include "script.h"

namespace sim {

// The usage spells the limit out as text, so changing kLongestRun stops the build here until both
// are edited.
static_assert(kLongestRun == 604800000, "the usage says the longest run");
const char* const kUsage =
    "usage: ombrivel-sim [--screen WxH] [--dpi N] [--pointer X,Y] [--host WxH] [--start maximized|minimized]\n"
    "                    [--script FILE|-] [--until MS] [--contact-sheet FILE.png] [-- ARGS...]\n"
    "A run lasts at most 604800000 ms (7 days) of virtual time: --until MS, and the waits and busy times\n"
    "of the script added up.\n";

namespace {

// The whole text must be the number: "96px", " 96", "+96" and an empty text all fail.
bool ParseInt(std::string_view text, long long& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool ParsePair(const std::string& text, char separator, long long& a, long long& b) {
    // The cut is at the first separator, so "1x2x3" leaves "2x3" for the second number and fails.
    const std::size_t cut = text.find(separator);
    return cut != std::string::npos && ParseInt(std::string_view(text).substr(0, cut), a) &&
           ParseInt(std::string_view(text).substr(cut + 1), b);
}

}  // namespace

base::Result<Options> ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            o.program_args.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        // Returns at once, so what follows is not checked, though a bad option before it has
        // already failed.
        if (a == "--help") {
            o.asked = ombrivel::Question::Help;
            return o;
        }
        // This comes before the name is looked at, so an unknown option in last place gets this
        // message too.
        if (i + 1 >= args.size()) return base::make_error("missing value or unknown option: " + a);
        const std::string& v = args[++i];
        long long x = 0, y = 0;
        if (a == "--screen") {
            if (!ParsePair(v, 'x', x, y) || x <= 0 || y <= 0 || x > 16384 || y > 16384)
                return base::make_error("--screen expects WxH, for instance 1920x1080");
            o.screen = {static_cast<int>(x), static_cast<int>(y)};
        } else if (a == "--dpi") {
            if (!ParseInt(v, x) || x <= 0 || x > 2000) return base::make_error("--dpi expects a positive number");
            o.dpi = static_cast<int>(x);
        } else if (a == "--pointer") {
            if (!ParsePair(v, ',', x, y) || x < -100000 || y < -100000 || x > 100000 || y > 100000)
                return base::make_error("--pointer expects X,Y");
            o.pointer = ui::Point{static_cast<int>(x), static_cast<int>(y)};
        } else if (a == "--host") {
            if (!ParsePair(v, 'x', x, y) || x <= 0 || y <= 0 || x > 16384 || y > 16384)
                return base::make_error("--host expects WxH, for instance 152x112");
            o.host = ui::Size{static_cast<int>(x), static_cast<int>(y)};
        } else if (a == "--start") {
            if (v == "maximized") o.start = ui::wsMaximized;
            else if (v == "minimized") o.start = ui::wsMinimized;
            else return base::make_error("--start expects maximized or minimized");
        } else if (a == "--script") {
            o.script = v;
        } else if (a == "--until") {
            if (!ParseInt(v, x) || x < 0 || x > kLongestRun)
                return base::make_error("--until expects milliseconds, at most " + LongestRunText());
            o.until = x;
        } else if (a == "--contact-sheet") {
            o.contact_sheet = v;
        } else {
            return base::make_error("unknown option: " + a);
        }
    }
    return o;
}

}  // namespace sim
