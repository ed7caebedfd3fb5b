/*
 * Turns the saver's arguments and the daemon's environment value into a drawing target or a
 * question. ParseOptions reads the options into flags first and chooses afterwards, so the order
 * of -window-id, -root and -window does not affect the choice. A window id wins, then -window
 * without -root, then the daemon's window, then the root, and last a window of its own. Ids from
 * either source pass the same check in WindowId.
 */
#include "Ombrivel/saver_options.h"

#include <charconv>

namespace saver {

const char* const kUsage = "usage: ombrivel-saver [-window-id ID | -root | -window]";

namespace {

// XIDs carry 29 bits.
constexpr unsigned long kLargestXid = 0x1FFFFFFF;

// The whole text must be one number from 1 to kLargestXid. "0x1f" gives 31; "0x" alone is too
// short to lose its prefix, so base 10 stops at the x and it is refused.
std::optional<unsigned long> WindowId(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0 || value > kLargestXid)
        return std::nullopt;
    return value;
}

// "--name" and "-name" alike; "" for anything that is not an option.
std::string_view OptionName(std::string_view arg) {
    // "-" and "--" both end as an empty name, which ParseOptions refuses as unknown.
    if (arg.size() < 2 || arg[0] != '-') return {};
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    return arg;
}

}  // namespace

base::Result<Options> ParseOptions(const std::vector<std::string>& args,
                                   const std::optional<std::string>& xscreensaver_window) {
    Options options;
    std::optional<unsigned long> window_id;
    bool root = false, own = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view name = OptionName(args[i]);
        std::optional<std::string_view> value;
        // "--window-id=0x1f" splits into "window-id" and "0x1f". "--root=" has a value too, though
        // an empty one, so it is not taken as the flag.
        if (const auto equals = name.find('='); equals != std::string_view::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        if (i == 0 && !value && name == "version") {
            options.asked = ombrivel::Question::Version;  // answered before anything else is looked at
            return options;
        }
        if (name == "window-id") {
            if (!value) {
                if (i + 1 >= args.size()) return base::make_error("-window-id needs a window id");
                // The next argument is consumed whatever it looks like, and a later -window-id
                // replaces an earlier one.
                value = args[++i];
            }
            window_id = WindowId(*value);
            if (!window_id) return base::make_error("not a window id: " + std::string(*value));
        } else if (!value && name == "root") {
            root = true;
        } else if (!value && name == "window") {
            own = true;
        } else if (!value && (name == "h" || name == "help")) {
            // The scan goes on, so a wrong option further along is still an error.
            options.asked = ombrivel::Question::Help;
        } else {
            return base::make_error("unknown option: " + args[i]);  // or a value given to a flag
        }
    }

    if (window_id) {
        options.target = {Target::Kind::GivenWindow, *window_id};
        return options;
    }
    // Given both flags, -root prevails and the daemon's window is considered below.
    if (own && !root) {
        options.target = {Target::Kind::OwnWindow, 0};
        return options;
    }

    // The daemon's window is looked at only when it is the one chosen: a
    // stale or wrong value does not stop -window-id or -window.
    std::optional<unsigned long> daemon_window;
    if (xscreensaver_window && !xscreensaver_window->empty()) {
        daemon_window = WindowId(*xscreensaver_window);
        if (!daemon_window) return base::make_error("XSCREENSAVER_WINDOW is not a window id: " + *xscreensaver_window);
    }
    if (daemon_window) options.target = {Target::Kind::GivenWindow, *daemon_window};
    else if (root) options.target = {Target::Kind::RootWindow, 0};
    else options.target = {Target::Kind::OwnWindow, 0};
    return options;
}

}  // namespace saver
