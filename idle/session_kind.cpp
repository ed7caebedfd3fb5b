/*
 * Recognises compositors by their own variables or by XDG_CURRENT_DESKTOP, the first match
 * winning, and words the configuration line for each in its own syntax.
 */
#include "idle/session_kind.h"

#include <cstdlib>

namespace idle {
namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset.
    return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

// XDG_CURRENT_DESKTOP is a list ("ubuntu:GNOME"); true when it names `desktop`.
bool Names(const std::optional<std::string>& list, const std::string& desktop) {
    if (!list) return false;
    // The added colons make whole names match, at either end of the list too: "sway" is found in
    // "sway:wlroots" but not in "swayish".
    const std::string wrapped = ":" + *list + ":";
    return wrapped.find(":" + desktop + ":") != std::string::npos;
}

}  // namespace

SessionEnvironment SessionEnvironment::FromProcess() {
    return {Variable("XDG_CURRENT_DESKTOP"), Variable("SWAYSOCK"), Variable("HYPRLAND_INSTANCE_SIGNATURE")};
}

std::optional<NoAutostart> SessionWithoutAutostart(const SessionEnvironment& session, const std::string& command) {
    if (session.hyprland || Names(session.current_desktop, "Hyprland"))
        return NoAutostart{"Hyprland", "~/.config/hypr/hyprland.conf", "exec-once = " + command};
    if (session.swaysock || Names(session.current_desktop, "sway"))
        return NoAutostart{"sway", "~/.config/sway/config", "exec " + command};
    if (Names(session.current_desktop, "river")) {
        // riverctl takes the command as one word for sh -c: quoted whole.
        std::string word = "'";
        // A quote cannot stand inside single quotes, so each one closes the word, adds an escaped
        // quote and opens it again: a'b becomes 'a'\''b'. The command has such quotes when the
        // program's path needed quoting.
        for (const char c : command) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return NoAutostart{"river", "~/.config/river/init", "riverctl spawn " + word + "'"};
    }
    if (Names(session.current_desktop, "Wayfire"))
        return NoAutostart{"Wayfire", "~/.config/wayfire.ini, under [autostart]", "ombrivel_idle = " + command};
    if (Names(session.current_desktop, "labwc"))
        return NoAutostart{"labwc", "~/.config/labwc/autostart", command + " &"};
    return std::nullopt;
}

}  // namespace idle
